/*
 * Checks the debug sinks, the helper that asks scripts for reports, and the attributes that place
 * editor buttons. QuelDebugEx looks up a method such as onLogs by name through the type's
 * registered methods and calls it with the sink for that level. The script then writes to whatever
 * sink it was handed, so the same kind of log call ends up as a log or an error. LogCapture
 * records the entries that the tests compare.
 */
#include "foundation/core/EditorAttributes.h"
#include "foundation/core/QuelDebug.h"
#include "foundation/core/QuelDebugEx.h"

#include "../Support.h"

#include "engine/core/Type.h"

#include <gtest/gtest.h>

using namespace quel_test;
using namespace Quel::_Editor;
using engine::LogLevel;
using Quel::QuelDebugEx;

namespace {

class DiagnosticsReporter : public engine::Script {
public:
    int calls = 0;
    // Only registered methods can be found by name. There is deliberately no onWarnings entry, so
    // the tests can ask for a report the script does not offer.
    static void reflect(engine::Type<DiagnosticsReporter>& type)
    {
        type.method("onLogs", &DiagnosticsReporter::onLogs, engine::Access::Private)
            .method("onErrors", &DiagnosticsReporter::onErrors, engine::Access::Private)
            .method("twice", &DiagnosticsReporter::twice);
    }

private:
    void onLogs(QuelDebug& debug)
    {
        // The counter shows that the method ran exactly once, apart from what reached the log.
        ++calls;
        debug.log("grip=0.5", this);
    }
    void onErrors(QuelDebug& debug) { debug.log("no joint", this); }
    int twice(int v) { return 2 * v; }
};

// It registers no report methods at all, so asking it for a report must produce nothing.
class Silent : public engine::Script {};

} // namespace

REGISTER_TYPE(DiagnosticsReporter);
REGISTER_TYPE(Silent);

TEST(QuelDebug, EachSinkWritesContextArrowMessageAtItsLevel)
{
    TestWorld world;
    engine::Object* hand = engine::Object::create("hand");
    LogCapture log;
    QuelDebug_Log::debug().log("m", hand);
    QuelDebug_LogWarning::debug().log("m", hand);
    QuelDebug_LogError::debug().log("m", hand);
    // A null context is allowed and gives an empty name before the arrow.
    QuelDebug_LogError::debug().log("", nullptr);
    ASSERT_EQ(log.entries.size(), 4u);
    const LogLevel levels[] = {LogLevel::Log, LogLevel::Warning, LogLevel::Error};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(log.entries[i].level, levels[i]);
        EXPECT_EQ(log.entries[i].text, "hand -> m");
        EXPECT_EQ(log.entries[i].context, "hand");
    }
    EXPECT_EQ(log.entries[3].text, " -> ");
    // Each call returns the same sink object, so callers may hold on to the reference.
    EXPECT_EQ(&QuelDebug_Log::debug(), &QuelDebug_Log::debug());
}

TEST(QuelDebugEx, AsksAScriptForItsReportThroughTheSink)
{
    TestWorld world;
    engine::Object* o = engine::Object::create("hand");
    auto* reporter = o->addComponent<DiagnosticsReporter>();
    auto* silent = o->addComponent<Silent>();
    LogCapture log;
    QuelDebugEx::logs(*reporter);
    QuelDebugEx::errors(*reporter);
    QuelDebugEx::warnings(*reporter); // declares no onWarnings
    QuelDebugEx::logs(*silent);
    EXPECT_EQ(reporter->calls, 1);
    // Four requests give two entries: the missing onWarnings and the script without reports are
    // passed over without an error.
    ASSERT_EQ(log.entries.size(), 2u);
    EXPECT_EQ(log.entries[0].level, LogLevel::Log);
    EXPECT_EQ(log.entries[0].text, reporter->textForm() + " -> grip=0.5");
    EXPECT_EQ(log.entries[1].level, LogLevel::Error);
    // The script passed itself as the context, so the entry carries the component's text form
    // rather than the object's name.
    EXPECT_EQ(log.entries[1].context, reporter->textForm());
}

TEST(QuelDebugEx, FindsPrivateInstanceMethodsAndReturnsResults)
{
    TestWorld world;
    auto* reporter = engine::Object::create("r")->addComponent<DiagnosticsReporter>();
    // The lookup ignores access, so a private method is found just like a public one, and a
    // missing one gives null.
    EXPECT_NE(QuelDebugEx::getMethod(*reporter, "onLogs"), nullptr);
    EXPECT_EQ(QuelDebugEx::getMethod(*reporter, "onWarnings"), nullptr);
    const engine::MethodInfo* twice = QuelDebugEx::getMethod(*reporter, "twice");
    ASSERT_NE(twice, nullptr);
    const engine::Value args[] = {engine::Value(21)};
    EXPECT_EQ(QuelDebugEx::_invoke(*reporter, *twice, args).to<int>(), 42);

    LogCapture log;
    // The text cannot become the int that twice takes. The failed call is logged once with the
    // method's name and does not throw.
    QuelDebugEx::invoke(*reporter, "twice", engine::Value("not a number"));
    EXPECT_EQ(countExact(log, LogLevel::Error, "method.invoke == false  method=twice"), 1);
}

TEST(EditorAttributes, PresetsNameTheirAreaAndPosition)
{
    struct Case {
        // Every preset is held as a plain ButtonAttribute, so the comparison covers just the area
        // and position it passes to that part.
        ButtonAttribute attribute;
        const char* area;
        int position;
    };
    const Case cases[] = {
        {ButtonInBeginLeftAreaAttribute(), "__BeginArea__", 0}, {ButtonInBeginRightAreaAttribute(), "__BeginArea__", 1},
        {ButtonInEndAreaAttribute(), "__EndArea__", 0},         {ButtonInEndArea1Attribute(), "__EndArea__", 1},
        {ButtonInEndArea2Attribute(), "__EndArea__", 2},        {ButtonInEndArea3Attribute(), "__EndArea__", 3},
        {ButtonInEndArea4Attribute(), "__EndArea__", 4},        {ButtonAttribute("tools"), "tools", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.attribute._areaName, c.area);
        EXPECT_EQ(c.attribute._position, c.position);
    }
    // The end area's presets use positions 0 to 4, which makes five places.
    EXPECT_EQ(ButtonAttribute::maxBottonButtonCount, 5);
    EXPECT_EQ(ToggleAreaAttribute("Debug").header, "Debug");
    EXPECT_EQ(AssetPathAttribute("ui/star").value, "ui/star");
}
