// The loader's own parsed document, checked against a general JSON library on the same texts:
// the same values (numbers of the same kind, strings decoded alike), the same texts refused,
// and the loader's own checks (keys written twice, nesting) on top.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/data/LoadErrors.h"
#include "engine/data/detail/FieldReader.h"

namespace ff::detail {
namespace {

// Fixes the file name to f.json, which the expected error lines start with. A refused text gives
// an empty result and adds its reasons to errors.
std::optional<JsonDocument> Parse(const std::string& text, LoadErrors& errors) {
    return ParseJson(text, "f.json", errors);
}

// Both results are written back to text and compared, so a difference in value, number kind,
// decoding or member order shows as a different string. The library keeps members sorted by key,
// so Dump has to give a before b even where the text has b first.
TEST(JsonDocumentTest, ReadsValuesAsTheLibraryDoes) {
    // The numbers sit on the edges of their types: 18446744073709551615 is the largest unsigned
    // 64-bit integer and the one after it has to become a double, while 1e-400 is too small for a
    // double and turns into zero instead of being refused. Keys such as components and componentz
    // differ in the last letter alone.
    const char* texts[] = {
        R"({"b": 1, "a": [true, false, null], "c": {"z": "x", "y": []}, "d": {}})",
        R"([0, -0, 7, -7, 1.5, 2.0, -2.5e3, 1E2, 1e20, 1e-7, 0.001, 0.0001, 123456.789, 1e15, 1e16])",
        R"([18446744073709551615, 18446744073709551616, 9223372036854775807, -9223372036854775808,
            -9223372036854775809, 123456789012345678901234567890, 1e-400, 5e-324, 1.7976931348623157e308])",
        R"(["plain", "esc \" \\ \/ \b \f \n \r \t", "\u0041\u00e9\u4e2d", "\ud83d\ude00", "\u0000\u001f",
            "h\u00e9 \u00e9 caf\u00e9 stra\u00dfe", "\u007f"])",
        "\xEF\xBB\xBF {\"bom\": \"\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80\"} \n\t\r ",
        R"([{"position": "12345678", "components": "123456789", "o": [{"components": 1, "componentz": 2}]},
            {"components": {"components": "\u0031\u0032\u0033\u0034\u0035\u0036\u0037\u0038\u0039"}}])",
        "42",
        "\"alone\"",
        R"({"k": {"k": {"k": [[], [[]], {}]}}})",
    };
    for (const char* text : texts) {
        LoadErrors errors;
        std::optional<JsonDocument> ours = Parse(text, errors);
        // The message is put together only when the assertion fails, so front() is reached only
        // after a refusal, which has added a line.
        ASSERT_TRUE(ours.has_value()) << text << "\n" << errors.lines().front();
        const nlohmann::json theirs = nlohmann::json::parse(text);
        EXPECT_EQ(ours->root().Dump(), theirs.dump()) << text;
    }
}

TEST(JsonDocumentTest, NumbersKeepTheirKind) {
    LoadErrors errors;
    std::optional<JsonDocument> doc =
        Parse(R"([3, -3, 3.0, 18446744073709551615, 1e400000000000000000000])", errors);
    // One number out of range refuses the whole text, so the values before it are not available
    // either; the next parse leaves it out.
    EXPECT_FALSE(doc.has_value()) << "a number too large for a double is refused";
    doc = Parse(R"([3, -3, 3.0, 18446744073709551615, 18446744073709551616])", errors);
    ASSERT_TRUE(doc.has_value());
    const Json& a = doc->root();
    // The kind follows from how a number is written: 3 is unsigned, -3 is a signed integer and 3.0
    // stays a float though its value is whole. The last element is one past the unsigned 64-bit
    // range and falls back to a float.
    EXPECT_TRUE(a[0].isUnsigned());
    EXPECT_EQ(a[0].asInt(), 3);
    EXPECT_TRUE(a[1].isInteger());
    EXPECT_FALSE(a[1].isUnsigned());
    EXPECT_EQ(a[1].asInt(), -3);
    EXPECT_TRUE(a[2].isFloat());
    EXPECT_EQ(a[2].asDouble(), 3.0);
    EXPECT_EQ(a[3].asUnsigned(), 18446744073709551615ull);
    EXPECT_TRUE(a[4].isFloat());
}

TEST(JsonDocumentTest, RefusesWhatTheLibraryRefusesAtTheSamePlace) {
    // Pairs a text with a part of its error line. Where only "syntax error" is expected, the place
    // is not pinned down.
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"", "line 1, column 1"},
        {"{\"scenes\": [", "line 1, column 12"},
        {"{\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}", "line 3, column 18"},
        {"[1, 2,]", "line 1, column 7"},
        {"[tru]", "line 1, column 5"},
        {"[01]", "line 1, column 3"},
        {"[1.]", "line 1, column 4"},
        {"[-]", "line 1, column 3"},
        {"{\"a\" 1}", "line 1, column 6"},
        {"{\"a\": 1} x", "line 1, column 10"},
        {"[\"a\nb\"]", "line 1, column 4"},
        {"[\"\\x\"]", "line 1, column 4"},
        {"[\"\\u12G4\"]", "line 1, column 7"},
        {"[\"\\udc00\"]", "syntax error"},
        {"[\"\\ud800\"]", "syntax error"},
        {"[\"\\ud800\\u0041\"]", "syntax error"},
        {"[\"\xC0\xAF\"]", "syntax error"},
        {"[\"\xED\xA0\x80\"]", "syntax error"},
        {"[\"\xF4\x90\x80\x80\"]", "syntax error"},
        {"[\"abc", "syntax error"},
        {"[1,\n 1e999]", "line 2, column 2: number overflow parsing '1e999'"},
        {"{\"a\": NaN}", "syntax error"},
    };
    for (const Case& c : cases) {
        LoadErrors errors;
        EXPECT_FALSE(Parse(c.text, errors).has_value()) << c.text;
        // With exceptions turned off the library returns a discarded value for a bad text, which
        // shows that it refuses the same texts.
        EXPECT_TRUE(nlohmann::json::parse(c.text, nullptr, false).is_discarded()) << c.text;
        ASSERT_EQ(errors.size(), 1u) << c.text;
        // rfind from position 0 can match only at the start, so this asks whether the line begins
        // with the text.
        EXPECT_EQ(errors.lines()[0].rfind("f.json: invalid JSON", 0), 0u) << errors.lines()[0];
        EXPECT_NE(errors.lines()[0].find(c.expected), std::string::npos) << c.text << "\n"
                                                                         << errors.lines()[0];
    }
}

// A general library takes a NUL byte for the end of the text and ignores what follows; the
// loader never ignores part of a file.
TEST(JsonDocumentTest, NothingAfterTheValueIsIgnored) {
    // The lengths are given by hand because a string made from the bare literal would end at the
    // NUL. The first is 8 characters, the NUL and 8 more, 17 in all.
    for (const std::string& text : {std::string("{\"a\": 1}\0{\"b\": 2}", 17), std::string("1\0", 2)}) {
        LoadErrors errors;
        EXPECT_FALSE(Parse(text, errors).has_value());
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors.lines()[0].find("unexpected byte 0x00; expected the end of the text"),
                  std::string::npos)
            << errors.lines()[0];
    }
}

TEST(JsonDocumentTest, KeysWrittenTwiceAreReportedInTextOrder) {
    JsonDocument::Problem problem;
    // A key is listed again for each repeat after its first use, so c, written three times, comes
    // twice. The 128 is the nesting limit.
    EXPECT_FALSE(JsonDocument::Parse(
        R"({"z": 1, "z": 2, "b": {"c": 1, "d": 0, "c": 2, "c": 3}, "e": [{"a": 0, "a": 0}]})", 128, problem));
    EXPECT_EQ(problem.what, JsonDocument::Problem::What::Duplicates);
    EXPECT_EQ(problem.duplicates, (std::vector<std::string>{"z", "c", "c", "a"}));
    LoadErrors errors;
    // The inner a is repeated before the outer b is, so its line comes first although b opened
    // earlier.
    EXPECT_FALSE(Parse(R"({"b": {"a": 1, "a": 2}, "b": 3})", errors));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors.lines()[0], "f.json: the key \"a\" appears twice in one object: keep one");
    EXPECT_EQ(errors.lines()[1], "f.json: the key \"b\" appears twice in one object: keep one");
}

TEST(JsonDocumentTest, NestingIsLimited) {
    LoadErrors errors;
    // Exactly 128 levels are still accepted and leave no error.
    EXPECT_TRUE(Parse(std::string(128, '[') + std::string(128, ']'), errors));
    EXPECT_TRUE(errors.empty());
    // The million brackets are never closed, yet the reason given is the depth: the limit acts
    // while the nesting grows and does not wait for the end of the text.
    for (const std::string& text : {std::string(129, '[') + std::string(129, ']'), std::string(1000000, '['),
                                    "{\"a\": " + std::string(200, '[') + "}"}) {
        LoadErrors deep;
        EXPECT_FALSE(Parse(text, deep));
        ASSERT_EQ(deep.size(), 1u);
        EXPECT_EQ(deep.lines()[0], "f.json: invalid JSON: values are nested more than 128 deep");
    }
}

TEST(JsonDocumentTest, LargeObjectsFindEveryKey) {
    std::string text = "{";
    // 7919 shares no factor with 20000, so the keys run through 0 to 19999 once each but out of
    // order: k0, k7919, k15838, k3757. That gives no duplicates to refuse, and the largest
    // product, about 158 million, fits an int.
    for (int i = 0; i < 20000; ++i)
        text += (i ? ",\"k" : "\"k") + std::to_string((i * 7919) % 20000) + "\": " + std::to_string(i);
    text += "}";
    LoadErrors errors;
    std::optional<JsonDocument> doc = Parse(text, errors);
    ASSERT_TRUE(doc.has_value());
    const Json& o = doc->root();
    EXPECT_EQ(o.size(), 20000u);
    for (int i = 0; i < 20000; ++i) {
        const Json* v = o.Find("k" + std::to_string((i * 7919) % 20000));
        ASSERT_NE(v, nullptr) << i;
        EXPECT_EQ(v->asInt(), i);
    }
    // One past the last key and the empty key both have to end the search without a match.
    EXPECT_EQ(o.Find("k20000"), nullptr);
    EXPECT_EQ(o.Find(""), nullptr);
    // Members come in key order, as the loader reports unknown keys.
    std::string_view last;
    // The empty starting value sorts before the first key, so the first comparison holds as well.
    // Order is by characters, which puts k10 before k2.
    for (const auto& m : o.members()) {
        EXPECT_LT(last, m.key);
        last = m.key;
    }
}

// A text whose count of separators passes what the reader makes its blocks for at once: its
// blocks then grow as they fill, and places become pointers at the end.
TEST(JsonDocumentTest, ATextOfVeryManySeparatorsReadsAlike) {
    // 2 to the power of 23, plus 10, is 8388618 commas. They lie inside a string, so they raise
    // the count of separators without adding values, and the list still has four elements.
    const std::string commas((std::size_t{1} << 23) + 10, ',');
    const std::string text = R"({"long key of the object": [")" + commas + R"(", "a longer string", 7, {"k": [1]}],
        "second key, also long": "x"})";
    LoadErrors errors;
    std::optional<JsonDocument> doc = Parse(text, errors);
    ASSERT_TRUE(doc.has_value()) << errors.size();
    const Json& root = doc->root();
    const Json* list = root.Find("long key of the object");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 4u);
    EXPECT_EQ((*list)[0].text(), commas);
    EXPECT_EQ((*list)[1].text(), "a longer string");
    EXPECT_EQ((*list)[2].asInt(), 7);
    EXPECT_EQ((*list)[3].Find("k")->size(), 1u);
    EXPECT_EQ(root.Find("second key, also long")->text(), "x");
}

TEST(JsonDocumentTest, DescribeCutsLongValues) {
    LoadErrors errors;
    std::optional<JsonDocument> doc =
        Parse(R"({"a": [1, 2, 3], "s": ")" + std::string(100, 'x') + "\"}", errors);
    ASSERT_TRUE(doc.has_value());
    EXPECT_EQ(Describe(*doc->root().Find("a")), "[1,2,3]");
    const std::string cut = Describe(doc->root());
    // The opening up to the quote of the long string takes 18 characters; 39 of the x and the
    // three dots bring it to 60, so the dots count toward the limit.
    EXPECT_EQ(cut, R"({"a":[1,2,3],"s":")" + std::string(39, 'x') + "...");
    EXPECT_EQ(cut.size(), 60u);
}

}  // namespace
}  // namespace ff::detail
