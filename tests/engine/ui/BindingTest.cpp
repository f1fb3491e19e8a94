/*
 * Loads small UI scenes whose widgets carry event bindings, fires the events and compares what the
 * UiProbe recorded with what each binding should have called. The helpers nest as strings:
 * ProbeCall writes one binding, ButtonWith puts bindings into a button's onClick, and BindingScene
 * places widgets under the canvas. One table lists bindings that must reach the probe with the
 * right argument, another lists bindings that must make the scene fail to load. The last tests
 * cover failures at click time and bindings inside prefab copies.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace ff {
namespace {

// Gives the Asset case a sprite that its assetValue can refer to.
constexpr const char* kLibrary =
    R"({"assets": [{"id": "sprites/Title", "kind": "Sprite", "fields": {"size": [200, 50]}}]})";

// A probe, a text to pass around and a canvas holding `widgets`.
std::string BindingScene(const std::string& widgets) {
    // The widgets text lands inside the canvas's children array, so it may be several JSON objects
    // separated by commas. A widget named Button is then found at /Canvas/Button, the path the
    // tests and expected messages use.
    return R"({"objects": [
        {"name": "Probe", "components": [{"type": "UiProbe"}]},
        {"name": "Title", "components": [{"type": "Text"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" +
           widgets + "]}]}";
}

// Bindings are a comma-separated list too; their position gives the index in messages, so the
// second one is reported as onClick[1].
std::string ButtonWith(const std::string& bindings) {
    return R"({"name": "Button", "components": [{"type": "Image"}, {"type": "Button", "fields": {"onClick": [)" +
           bindings + "]}}]}";
}

// The argument text is pasted straight after the operation's closing quote, so when it is not
// empty it must begin with a comma.
std::string ProbeCall(const std::string& operation, const std::string& argument = "") {
    return R"({"target": "/Probe", "component": "UiProbe", "operation": ")" + operation + "\"" + argument +
           "}";
}

struct Call {
    const char* label;
    const char* operation;
    const char* argument;  // the rest of the binding's fields
    const char* expected;  // what the probe records
};

// Failures show the label, which also names the generated test, instead of a dump of the struct's
// pointers.
void PrintTo(const Call& c, std::ostream* os) {
    *os << c.label;
}

class ClickBindingTest : public ::testing::TestWithParam<Call> {};

TEST_P(ClickBindingTest, CallsTheOperationWithItsArgument) {
    const Call& c = GetParam();
    UiWorld w;
    ASSERT_TRUE(w.AddLibrary("library/ui.json", kLibrary).empty());
    ASSERT_TRUE(w.LoadScene(BindingScene(ButtonWith(ProbeCall(c.operation, c.argument)))));
    ASSERT_TRUE(w.Get<Button>("/Canvas/Button")->Press());
    // Comparing the whole list proves that one press makes exactly one call, not merely that the
    // expected call is among them.
    EXPECT_EQ(w.probe().calls, (std::vector<std::string>{c.expected}));
    EXPECT_EQ(w.errors(), "");
}

// The parameter type of the operation decides how the argument is delivered. The same objectValue
// "/Title" arrives as the object for TakeObject and as its Text component for TakeText. An enum
// accepts a name or a number: Float is recorded as 3, its place counting None as 0, and an Int
// argument of 5 is passed on as 5. An operation with several parameters uses the "arguments" list,
// matched by position.
const Call kCalls[] = {
    {"None", "Ping", "", "Ping"},
    {"Bool", "TakeBool", R"(, "argument": "Bool", "boolValue": true)", "TakeBool:true"},
    {"Int", "TakeInt", R"(, "argument": "Int", "intValue": 3)", "TakeInt:3"},
    {"Float", "TakeFloat", R"(, "argument": "Float", "floatValue": 0.5)", "TakeFloat:0.5"},
    {"String", "TakeString", R"(, "argument": "String", "stringValue": "Back")", "TakeString:Back"},
    {"Object", "TakeObject", R"(, "argument": "Object", "objectValue": "/Title")", "TakeObject:Title"},
    {"ObjectAsItsComponent", "TakeText", R"(, "argument": "Object", "objectValue": "/Title")",
     "TakeText:Title"},
    {"Asset", "TakeSprite", R"(, "argument": "Object", "assetValue": "sprites/Title")",
     "TakeSprite:sprites/Title"},
    {"EnumByName", "TakeKind", R"(, "argument": "String", "stringValue": "Float")", "TakeKind:3"},
    {"EnumByValue", "TakeKind", R"(, "argument": "Int", "intValue": 5)", "TakeKind:5"},
    {"FourArguments", "TakeFour",
     R"(, "arguments": [{"argument": "Int", "intValue": 2}, {"argument": "Float", "floatValue": 1.5},
        {"argument": "String", "stringValue": "x"}, {"argument": "Object", "objectValue": "/Title"}])",
     "TakeFour:2,1.5,x,Title"},
};

INSTANTIATE_TEST_SUITE_P(Arguments, ClickBindingTest, ::testing::ValuesIn(kCalls),
                         [](const auto& c) { return std::string(c.param.label); });

// Sliders and toggles pass their new value to dynamic bindings, and fixed ones still work.
TEST(ValueBindingTest, DynamicBindingsGetTheNewValue) {
    UiWorld w;
    // The slider has a dynamic binding followed by a fixed one, so a single change must produce
    // both calls in the order they are written.
    ASSERT_TRUE(w.LoadScene(BindingScene(
        R"({"name": "Volume", "components": [{"type": "Slider", "fields": {"onValueChanged": [)" +
        ProbeCall("TakeFloat", R"(, "argument": "Dynamic")") + ", " + ProbeCall("Ping") + R"(]}}]},
        {"name": "Music", "components": [{"type": "Toggle", "fields": {"onValueChanged": [)" +
        ProbeCall("TakeBool", R"(, "argument": "Dynamic")") + "]}}]}")));
    // Setting the values from code raises the same events, so no pointer input is needed.
    w.Get<Slider>("/Canvas/Volume")->SetValue(0.25f);
    w.Get<Toggle>("/Canvas/Music")->SetIsOn(false);
    EXPECT_EQ(w.probe().calls, (std::vector<std::string>{"TakeFloat:0.25", "Ping", "TakeBool:false"}));
}

struct BadBinding {
    const char* label;
    // A std::string, unlike the other two, because the helpers assemble the text at run time.
    std::string widgets;
    const char* expected;  // part of the logged load error
};

void PrintTo(const BadBinding& b, std::ostream* os) {
    *os << b.label;
}

class BadBindingTest : public ::testing::TestWithParam<BadBinding> {};

TEST_P(BadBindingTest, IsALoadErrorNamingItsPlace) {
    const BadBinding& b = GetParam();
    UiWorld w;
    // The scene is added under a known name because the expected messages may start with its file,
    // scenes/Bad.json.
    w.AddScene("Bad", BindingScene(b.widgets));
    EXPECT_FALSE(w.Load("Bad"));
    EXPECT_TRUE(w.log().Contains(b.expected)) << "expected: " << b.expected << "\nlogged:\n" << w.errors();
    // One bad binding refuses the whole scene, so not even the valid Probe object may be left in
    // the world.
    EXPECT_EQ(w.Find("/Probe"), nullptr);
}

// The first case spells out the full message, with file, object path, component and field; later
// ones keep just the part that matters to them. Names are case-sensitive, so takeInt is unknown,
// though close enough to earn a suggestion, while Explode gets advice on declaring it instead.
// Bindings are counted from 0 and arguments from 1: in ArgumentOfTheWrongKind the string given for
// the float is argument 2 of onClick[0]. Dynamic is checked against the event at load time: a
// click sends no value, and a slider's float does not fit a bool.
const BadBinding kBadBindings[] = {
    {"UnknownOperation", ButtonWith(ProbeCall("Pnig")),
     "scenes/Bad.json: /Canvas/Button, component Button: field 'onClick[0]': UiProbe has no operation 'Pnig' "
     "(did you mean 'Ping'?)"},
    {"UnknownOperationNamedInTheSecondBinding", ButtonWith(ProbeCall("Ping") + ", " + ProbeCall("takeInt")),
     "field 'onClick[1]': UiProbe has no operation 'takeInt' (did you mean 'TakeInt'?)"},
    {"OperationWithNothingNear", ButtonWith(ProbeCall("Explode")),
     "UiProbe has no operation 'Explode': declare it with FF_OP() in its FF_REGISTER"},
    {"UnknownComponent", ButtonWith(R"({"target": "/Probe", "component": "UiProbr", "operation": "Ping"})"),
     "field 'onClick[0]': unknown component class 'UiProbr' (did you mean 'UiProbe'?)"},
    {"ComponentMissingOnTarget",
     ButtonWith(R"({"target": "/Title", "component": "UiProbe", "operation": "Ping"})"),
     "field 'onClick[0]': component 'UiProbe' not found on '/Title': add it or point \"target\" at another "
     "object"},
    {"NoTarget", ButtonWith(R"({"component": "UiProbe", "operation": "Ping"})"),
     "field 'onClick[0]': no \"target\""},
    {"MissingArgument", ButtonWith(ProbeCall("TakeInt")),
     "operation 'TakeInt' takes an int, but the binding gives no argument: write \"argument\": \"Int\" with "
     "\"intValue\""},
    {"WrongArgument", ButtonWith(ProbeCall("Ping", R"(, "argument": "String", "stringValue": "x")")),
     "operation 'Ping' takes no argument, but the binding gives a string"},
    {"ObjectWithoutTheComponent",
     ButtonWith(ProbeCall("TakeText", R"(, "argument": "Object", "objectValue": "/Probe")")),
     "operation 'TakeText' takes an object Text, and '/Probe' has none"},
    {"ObjectWithNothing", ButtonWith(ProbeCall("TakeObject", R"(, "argument": "Object")")),
     "neither \"objectValue\" nor \"assetValue\" refers to anything"},
    {"TooFewArguments", ButtonWith(ProbeCall("TakeFour", R"(, "arguments": [{"argument": "Int"}])")),
     "field 'onClick[0]': operation 'TakeFour' takes 4 arguments (int, float, string, GameObject), but the "
     "binding gives 1: list one per argument in \"arguments\""},
    {"ArgumentOfTheWrongKind",
     ButtonWith(ProbeCall("TakeFour", R"(, "arguments": [{"argument": "Int"}, {"argument": "String"},
        {"argument": "String"}, {"argument": "Object", "objectValue": "/Title"}])")),
     "operation 'TakeFour' takes a float as argument 2, but the binding gives a string: write \"argument\": "
     "\"Float\" with \"floatValue\""},
    {"BothArgumentForms",
     ButtonWith(ProbeCall("TakeFour", R"(, "argument": "Int", "arguments": [{"argument": "Int"}])")),
     "the arguments are given both in \"argument\" and in \"arguments\": keep one"},
    {"EnumValueUnknown", ButtonWith(ProbeCall("TakeKind", R"(, "argument": "String", "stringValue": "Flaot")")),
     "operation 'TakeKind' takes a BindingArgument, and 'Flaot' is none of its values (None, Bool, Int, Float, "
     "String, Object, Dynamic)"},
    {"DynamicOnAClick", ButtonWith(ProbeCall("TakeFloat", R"(, "argument": "Dynamic")")),
     "\"argument\": \"Dynamic\" passes the widget's value, but this event sends none"},
    {"DynamicOfTheWrongType",
     R"({"name": "Volume", "components": [{"type": "Slider", "fields": {"onValueChanged": [)" +
         ProbeCall("TakeBool", R"(, "argument": "Dynamic")") + "]}}]}",
     "/Canvas/Volume, component Slider: field 'onValueChanged[0]': operation 'TakeBool' takes a bool, but "
     "the "
     "event sends a float"},
};

INSTANTIATE_TEST_SUITE_P(Refused, BadBindingTest, ::testing::ValuesIn(kBadBindings),
                         [](const auto& c) { return std::string(c.param.label); });

// A target destroyed after loading, or an operation that throws, costs a logged line; the
// other bindings of the click still run.
TEST(ClickBindingTest, GoneTargetsAndFailingCallsAreLoggedAndSkipped) {
    UiWorld w;
    // Starts with a comma because it is inserted after the last object of a finished scene.
    std::string victim = R"(, {"name": "Victim", "components": [{"type": "UiProbe"}]})";
    std::string scene =
        BindingScene(ButtonWith(R"({"target": "/Victim", "component": "UiProbe", "operation": "Ping"}, )" +
                                ProbeCall("Boom") + ", " + ProbeCall("Ping")));
    // The last ']' in the scene text closes the top-level objects array, so Victim becomes a root
    // object at /Victim.
    scene.insert(scene.rfind(']'), victim);
    ASSERT_TRUE(w.LoadScene(scene));
    // Victim exists while the scene loads, so its binding is accepted, and is gone by the time of
    // the press one frame later.
    w.world().Destroy(w.Find("/Victim"));
    w.Step();

    // The press still counts as successful although two of its three bindings fail.
    ASSERT_TRUE(w.Get<Button>("/Canvas/Button")->Press());
    EXPECT_EQ(w.probe().calls, (std::vector<std::string>{"Ping"}));
    EXPECT_TRUE(
        w.log().Contains("Button on '/Canvas/Button': onClick[0]: the target object is gone; the call is "
                         "skipped"))
        << w.errors();
    // The text of the exception thrown by Boom has to reach the log, or the failing operation
    // would be hard to trace.
    EXPECT_TRUE(w.log().Contains("probe exploded")) << w.errors();
}

// Bindings inside a prefab point into each copy.
TEST(ClickBindingTest, PrefabCopiesCallTheirOwnObjects) {
    UiWorld w;
    // The target "/Row" is a path within the prefab, starting at its root. The copies are renamed
    // A and B, so the scene has no object at /Row and the path must be resolved separately for
    // each copy.
    w.AddPrefab("prefabs/Row", R"({"object": {"name": "Row", "components": [{"type": "UiProbe"}],
        "children": [{"name": "Go", "components": [{"type": "Image"}, {"type": "Button", "fields": {"onClick": [
            {"target": "/Row", "component": "UiProbe", "operation": "Ping"}]}}]}]}})");
    ASSERT_TRUE(w.LoadScene(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
        "children": [{"prefab": "prefabs/Row", "name": "A"}, {"prefab": "prefabs/Row", "name": "B"}]}]})"));
    // Pressing the second copy catches bindings that all point at the first one: A must stay empty
    // while B records the call.
    w.Get<Button>("/Canvas/B/Go")->Press();
    EXPECT_TRUE(w.Get<UiProbe>("/Canvas/A")->calls.empty());
    EXPECT_EQ(w.Get<UiProbe>("/Canvas/B")->calls, (std::vector<std::string>{"Ping"}));
}

}  // namespace
}  // namespace ff
