/*
 * Works out from JSON text alone how many objects a load would make and how many prefab files deep
 * it would go, and refuses it with a message when either passes its limit. Check walks the file
 * about to be built and asks PlanOf about each prefab instance; PlanOf parses that prefab's text,
 * walks it the same way and calls itself for the instances inside. Finished plans stay in plans_
 * between calls, so a prefab used many times is normally parsed once. A plan records its height
 * rather than the depth it was found at, so its users add their own depth and test the limit
 * again.
 */
#include "engine/data/detail/LoadPlan.h"

#include <algorithm>
#include <set>
#include <string_view>

namespace ff::detail {

namespace {

// Counts stop here: a file of a few prefabs with many copies of the next one describes more
// objects than any size type holds.
constexpr std::size_t kMany = std::size_t{1} << 62;

// Both operands are cut to kMany first, so the largest sum is 2^62 + 2^62 = 2^63, which still fits
// 64 bits, and the outer min brings it back to kMany. A count that reaches kMany stays there
// instead of wrapping round to a small number that would pass the limit.
std::size_t Add(std::size_t a, std::size_t b) {
    return std::min(kMany, std::min(a, kMany) + std::min(b, kMany));
}

// A count at kMany may stand for any larger number, so it is printed as a lower bound.
std::string Count(std::size_t n) {
    return n >= kMany ? "more than " + std::to_string(kMany) : std::to_string(n);
}

bool Holds(const std::vector<std::string>& list, std::string_view id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// An entry of a file on the way down to the one being looked at.
struct Level {
    const Json* entry;
    std::size_t slot;      // its index in the list that holds it
    std::size_t next = 0;  // its next child to visit
};

const Json* ChildrenOf(const Json& entry) {
    if (!entry.isObject()) return nullptr;
    const Json* it = entry.Find("children");
    return it != nullptr && it->isArray() ? it : nullptr;
}

// The prefab id an entry instances; empty for a plain object, or for a bad id (the builder
// reports that).
std::string_view InstanceOf(const Json& entry) {
    if (!entry.isObject()) return {};
    const Json* it = entry.Find("prefab");
    if (it == nullptr || !it->isString()) return {};
    return it->text();
}

// Visits every entry of a file, parents before children, with the entries down to it, without
// recursion; stops as soon as `visit` returns false (and returns false).
template <class Visit>
bool Walk(const Json& top, bool list, Visit&& visit) {
    std::vector<Level> path;
    // Without `list`, `top` itself is the one root and gets slot 0.
    const std::size_t roots = list ? top.size() : 1;
    for (std::size_t i = 0; i < roots; ++i) {
        path.push_back(Level{list ? &top[i] : &top, i});
        if (!visit(path)) return false;
        while (!path.empty()) {
            const Json* children = ChildrenOf(*path.back().entry);
            if (children == nullptr || path.back().next >= children->size()) {
                path.pop_back();
                continue;
            }
            // `next` moves on before the push, because push_back may reallocate `path` and move
            // the Level it belongs to. The entry pointers stay good: they point into the JSON, not
            // into `path`.
            const std::size_t slot = path.back().next++;
            path.push_back(Level{&(*children)[slot], slot});
            if (!visit(path)) return false;
        }
    }
    return true;
}

// The path the entry's object will have, as the loader's messages name it.
std::string PathText(const std::vector<Level>& path, bool list) {
    std::string out;
    for (std::size_t k = 0; k < path.size(); ++k) {
        const Json& e = *path[k].entry;
        std::string name;
        if (e.isObject()) {
            const Json* n = e.Find("name");
            if (n != nullptr && n->isString()) {
                name = n->asString();
            } else if (std::string_view id = InstanceOf(e); !id.empty()) {
                // "prefabs/Coin" gives "Coin". An id without a slash is kept whole, since npos + 1
                // is 0.
                name = std::string(id.substr(id.rfind('/') + 1));
            }
        }
        if (name.empty()) {
            const std::string slot = std::to_string(path[k].slot);
            // An entry without a usable name shows its position instead, as in
            // "/(objects[2])/(children[0])".
            name = "(" + (k > 0 ? "children[" + slot + "]" : list ? "objects[" + slot + "]" : std::string("object")) + ")";
        }
        out += "/" + name;
    }
    return out;
}

// "prefabs/A -> prefabs/B -> ... -> prefabs/Z (30 prefabs)"
std::string LineText(const std::vector<std::string>& line) {
    std::string out;
    for (std::size_t k = 0; k < line.size(); ++k) {
        // With 30 prefabs, entries 0 to 2 are written, then k jumps to 27 and entries 27 to 29
        // follow. The total at the end still counts all 30.
        if (line.size() > 8 && k == 3) {
            out += " -> ...";
            k = line.size() - 3;
        }
        if (!out.empty()) out += " -> ";
        out += line[k];
    }
    return out + " (" + std::to_string(line.size()) + " prefabs)";
}

std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

// Follows `deepest` from plan to plan until one names no instance or has no plan. The result holds
// `id` itself first, so it is never empty.
std::vector<std::string> PrefabPlans::DeepestLine(const std::string& id) const {
    std::vector<std::string> line{id};
    for (auto it = plans_.find(id); it != plans_.end() && !it->second.deepest.empty();) {
        if (Holds(line, it->second.deepest)) break;  // plans hold no cycle; be safe
        line.push_back(it->second.deepest);
        it = plans_.find(it->second.deepest);
    }
    return line;
}

const PrefabPlans::Plan* PrefabPlans::PlanOf(const std::string& id, int depth, std::vector<std::string>& open,
                                             const LoadChain& chain, TooDeep& tooDeep, bool& partial) {
    if (auto it = plans_.find(id); it != plans_.end()) return &it->second;
    static const Plan kStandIn{};
    if (Holds(chain.prefabs, id) || Holds(open, id)) {
        partial = true;  // a cycle, which the loader reports; what depends on it is not kept
        return &kStandIn;
    }
    Plan& plan = plans_[id];  // std::map: stays put while the prefabs in it are added
    std::string text;
    if (!assets_.PrefabText(id, text)) return &plan;
    LoadErrors ignored;  // the prefab's own load reports them
    std::optional<JsonDocument> doc = ParseJson(text, id, ignored);
    const Json* top = nullptr;
    if (doc && doc->root().isObject()) {
        const Json* it = doc->root().Find("object");
        if (it != nullptr && it->isObject()) top = it;
    }
    if (top == nullptr) return &plan;

    const int limit = assets_.loadLimits().prefabDepth;
    const std::string file = AssetRegistry::PrefabFileLabel(id);
    std::set<std::string> uses;
    std::size_t objects = 0;
    int below = 0;
    bool innerPartial = false;
    open.push_back(id);
    const bool ok = Walk(*top, false, [&](const std::vector<Level>& path) {
        const Json& e = *path.back().entry;
        if (!e.isObject()) return true;
        const std::string_view use = InstanceOf(e);
        if (use.empty()) {
            objects = Add(objects, 1);
            return true;
        }
        const std::string useId(use);
        const Plan* inner = nullptr;
        // A prefab that would open past the limit is not even parsed, which bounds the recursion.
        // One that already has a plan costs nothing to look up, and its height lets the message
        // show the whole line.
        if (depth + 1 <= limit || plans_.count(useId) != 0) {
            inner = PlanOf(useId, depth + 1, open, chain, tooDeep, innerPartial);
            if (inner == nullptr) return false;  // past the limit further down; said there
        }
        // The inner file opens at depth + 1 and its height counts itself, so its deepest file lies
        // at depth + height. With a limit of 8, a prefab at depth 3 may use one of height 5 but
        // not one of height 6. Kept plans need this test too, as they may have been made at a
        // smaller depth.
        if (inner == nullptr || depth + inner->height > limit) {
            tooDeep.where = file + ": " + PathText(path, false);
            tooDeep.line = Joined(Joined(chain.prefabs, open),
                                  inner != nullptr ? DeepestLine(useId) : std::vector<std::string>{useId});
            return false;
        }
        objects = Add(objects, inner->objects);
        if (inner->height > below) {
            below = inner->height;
            plan.deepest = useId;
        }
        uses.insert(useId);
        return true;
    });
    open.pop_back();
    // The plan is only half filled, so it must not be kept. Each caller up the chain gets nullptr
    // and drops its own in the same way.
    if (!ok) {
        plans_.erase(id);
        return nullptr;
    }
    plan.objects = objects;
    // A prefab that uses no others has height 1; one whose tallest inner prefab has height 2 gets
    // 3.
    plan.height = below + 1;
    plan.uses.assign(uses.begin(), uses.end());
    if (innerPartial) {
        partial = true;
        partial_.push_back(id);
    }
    return &plan;
}

bool PrefabPlans::Check(const Json& top, bool list, const std::string& file, LoadChain& chain,
                        LoadErrors& errors) {
    const LoadLimits& limits = assets_.loadLimits();
    const int depth = static_cast<int>(chain.prefabs.size());
    const std::string maxDepth = std::to_string(limits.prefabDepth);
    // `own` counts what this file puts in the world, `templates` the prefab templates made on the
    // way, each once. Three copies of an unloaded prefab of 5 plain objects give own = 15 and
    // templates = 5, so 20 count against the limit.
    std::size_t own = 0;
    std::size_t templates = 0;
    std::set<std::string> counted;
    std::vector<std::string> open;
    bool partial = false;
    const bool ok = Walk(top, list, [&](const std::vector<Level>& path) {
        const Json& e = *path.back().entry;
        if (!e.isObject()) return true;
        const std::string_view use = InstanceOf(e);
        std::size_t adds = 1;
        if (!use.empty()) {
            const std::string id(use);
            const std::string here = file + ": " + PathText(path, list);
            TooDeep tooDeep;
            const Plan* plan = nullptr;
            if (depth + 1 <= limits.prefabDepth || plans_.count(id) != 0)
                plan = PlanOf(id, depth + 1, open, chain, tooDeep, partial);
            if (plan != nullptr && depth + plan->height > limits.prefabDepth)
                tooDeep = TooDeep{here, Joined(chain.prefabs, DeepestLine(id))};
            // Planning was not tried because this instance itself opens past the limit, so the
            // line ends with its id.
            if (plan == nullptr && tooDeep.where.empty()) tooDeep = TooDeep{here, Joined(chain.prefabs, {id})};
            if (!tooDeep.where.empty()) {
                errors.Add(tooDeep.where + ": prefabs are nested more than " + maxDepth +
                           " deep here: " + LineText(tooDeep.line) + ": a prefab may hold prefabs at most " +
                           maxDepth + " deep, counted across files");
                // When the place lies inside some prefab's file, a second message leads back to
                // the entry in this file that pulls it in.
                if (tooDeep.where != here)
                    errors.Add(here + ": prefab '" + id + "' holds prefabs nested more than " + maxDepth +
                               " deep (see the line above)");
                return false;
            }
            adds = plan->objects;
            // This load builds its template, and those of the prefabs in it, unless they exist.
            std::vector<std::string> queue{id};
            while (!queue.empty()) {
                const std::string u = std::move(queue.back());
                queue.pop_back();
                // A skipped prefab is not searched for further uses either. `counted` also ends
                // the loop when prefabs share the same inner ones.
                if (assets_.PrefabLoaded(u) || Holds(chain.prefabs, u) || !counted.insert(u).second) continue;
                auto p = plans_.find(u);
                if (p == plans_.end()) continue;
                templates = Add(templates, p->second.objects);
                queue.insert(queue.end(), p->second.uses.begin(), p->second.uses.end());
            }
        }
        own = Add(own, adds);
        // Tested after each entry, so the message names the first one that crosses the limit and
        // the rest of the file is not walked.
        if (Add(chain.built, Add(own, templates)) > limits.objects) {
            const std::string most = std::to_string(limits.objects);
            errors.Add(file + ": " + PathText(path, list) + ": this load would build more than " + most +
                       " objects here" +
                       (use.empty() ? std::string()
                                    : " (prefab '" + std::string(use) + "' makes " + Count(adds) +
                                          " with the prefabs in it)") +
                       ": a load builds at most " + most +
                       " objects, copies of prefabs included; use fewer objects or copies");
            return false;
        }
        return true;
    });
    for (const std::string& id : partial_)
        plans_.erase(id);
    partial_.clear();
    if (!ok) return false;
    // Reached only when the whole file passed, so a refused file leaves the chain's count alone.
    // Templates took part in the test above but are not added here.
    chain.built = Add(chain.built, own);
    return true;
}

}  // namespace ff::detail
