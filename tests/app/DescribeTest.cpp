/*
 * Runs the option parser with --describe, parses the JSON it prints and compares it with the live
 * type registry. One test walks the registry and checks field names and their order for each
 * registered class; the other picks single types and checks kinds, defaults, operation arguments
 * and enum values. Both index the printed types by name first, since the JSON holds them as an
 * array.
 */
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/Options.h"
#include "engine/core/Reflection.h"

namespace ff {
namespace {

using nlohmann::json;

// A stop value of 0 means the parser has done the whole job itself, so no world or scene is
// needed. If the output is not valid JSON, json::parse throws and the calling test fails.
json Describe() {
    const char* argv[] = {"fangforge", "--describe"};
    app::Options options;
    std::ostringstream out, err;
    auto stop = app::ParseOptions(2, argv, options, out, err);
    EXPECT_EQ(stop, std::optional<int>(0)) << err.str();
    return json::parse(out.str());
}

// What --describe prints is the registration the loader reads: every registered class is
// there with every field, base fields first, in declared order.
TEST(Describe, ListsEveryRegisteredClassWithItsFieldsInOrder) {
    const json d = Describe();
    std::map<std::string, json> byName;
    for (const json& t : d.at("types"))
        byName[t.at("name").get<std::string>()] = t;
    std::size_t classes = 0;
    for (const TypeInfo* t : TypeRegistry::Instance().All()) {
        // The root Object and types that were never registered are left out, so only the remaining
        // ones must appear in the output.
        if (!t->registered() || t == &TypeOf<Object>()) continue;
        ++classes;
        ASSERT_TRUE(byName.count(t->name())) << t->name();
        std::vector<std::string> want;
        t->ForEachField([&](const FieldInfo& f, const TypeInfo&) { want.push_back(f.name); });
        std::vector<std::string> have;
        for (const json& f : byName[t->name()].at("fields"))
            have.push_back(f.at("name"));
        EXPECT_EQ(have, want) << t->name();
    }
    // Guards the loop itself: with an empty registry it would check nothing and still pass.
    EXPECT_GT(classes, 80u);
}

TEST(Describe, GivesKindsTypesDefaultsOperationsAndEnums) {
    const json d = Describe();
    std::map<std::string, json> byName;
    for (const json& t : d.at("types"))
        byName[t.at("name").get<std::string>()] = t;

    const json& gm = byName.at("gameManager");
    EXPECT_EQ(gm.at("kind"), "behaviour");
    const json* status = nullptr;
    for (const json& f : gm.at("fields"))
        if (f.at("name") == "gameStatus") status = &f;
    // Stops here if the field was not found, because the next lines dereference the pointer.
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->at("type"), "GameStatus");
    EXPECT_EQ(status->at("default"), 0);

    std::map<std::string, json> ops;
    for (const json& o : gm.at("operations"))
        ops[o.at("name").get<std::string>()] = o.at("args");
    EXPECT_EQ(ops.at("OnCheckPoint"), json({"int", "int"}));
    EXPECT_EQ(ops.at("Next"), json::array());
    std::map<std::string, json> soundOps;
    for (const json& o : byName.at("SoundsManager").at("operations"))
        soundOps[o.at("name").get<std::string>()] = o.at("args");
    EXPECT_EQ(soundOps.at("Play_Sound"), json({"SoundsLocation"}));

    EXPECT_EQ(byName.at("LevelsData").at("kind"), "record");
    EXPECT_EQ(byName.at("Material").at("kind"), "asset");
    EXPECT_EQ(byName.at("Transform").at("kind"), "component");
    // value() falls back to false when the key is absent, so a missing "abstract" fails the check
    // instead of throwing.
    EXPECT_EQ(byName.at("Collider").value("abstract", false), true);

    const json& e = byName.at("GameStatus");
    EXPECT_EQ(e.at("kind"), "enum");
    EXPECT_EQ(e.at("values").at(1), json({{"name", "GamePlaying"}, {"value", 1}}));
}

}  // namespace
}  // namespace ff
