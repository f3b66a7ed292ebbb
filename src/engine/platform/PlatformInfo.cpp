// placeholder translation unit until the platform services land
