#pragma once

#include "engine/core/Script.h"

#include <string>

namespace Quel {

/// Logs what is known of the application, the machine and the main camera when it is created, one
/// log entry a report, one name=value line an item. For bug reports from testers' machines.
class PrintInfo : public engine::Script {
public:
    static void printAppInfo();
    static void printSystemInfo();
    /// Nothing without a main camera.
    static void printCameraInfo();
    /// The three reports, then "int.MaxValue=2147483647".
    static void printAllInfo();

    /// The reports' texts.
    static std::string appInfo();
    static std::string systemInfo();
    /// Empty without a main camera.
    static std::string cameraInfo();

    static void reflect(engine::Type<PrintInfo>& type);

protected:
    void awake() override;
};

} // namespace Quel
