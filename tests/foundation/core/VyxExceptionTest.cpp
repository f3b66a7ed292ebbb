/*
 * Checks which object an exception is reported against. A VyxException carries its own context,
 * which wins over the caller's fallback even when it is null, while other exceptions get the
 * fallback. The lookup accepts either the exception itself or an exception_ptr.
 */
#include "foundation/core/System_ExceptionEx.h"
#include "foundation/core/VyxException.h"

#include "../Support.h"

#include <gtest/gtest.h>

using Quel::System_ExceptionEx;
using Quel::VyxException;

TEST(System_ExceptionEx, TakesTheContextOutOfAVyxExceptionAndFallsBackForOthers)
{
    TestWorld world;
    engine::Object* socket = engine::Object::create("socket");
    engine::Object* fallback = engine::Object::create("listener");

    VyxException withContext("isClient == true", socket);
    VyxException withNone("isClient == true", nullptr);
    std::runtime_error plain("boom");
    EXPECT_EQ(System_ExceptionEx::context(withContext, fallback), socket);
    EXPECT_EQ(System_ExceptionEx::context(withNone, fallback), nullptr); // its own none, not the fallback
    EXPECT_EQ(System_ExceptionEx::context(plain, fallback), fallback);
    EXPECT_STREQ(withContext.what(), "isClient == true");

    EXPECT_EQ(System_ExceptionEx::context(std::make_exception_ptr(withContext), fallback), socket);
    EXPECT_EQ(System_ExceptionEx::context(std::make_exception_ptr(withNone), fallback), nullptr);
    // A thrown int is no std::exception and an empty pointer holds nothing at all; both must still
    // yield the fallback.
    EXPECT_EQ(System_ExceptionEx::context(std::make_exception_ptr(42), fallback), fallback);
    EXPECT_EQ(System_ExceptionEx::context(std::exception_ptr(), fallback), fallback);
}

TEST(System_ExceptionEx, AContextDestroyedSinceTheThrowReadsAsNone)
{
    TestWorld world;
    engine::Object* socket = engine::Object::create("socket");
    VyxException e("isServer == false", socket);
    engine::destroyImmediate(socket);
    // The exception outlives its object, so the context must be checked when it is read, not only
    // when it is stored.
    EXPECT_EQ(e.context(), nullptr);
}
