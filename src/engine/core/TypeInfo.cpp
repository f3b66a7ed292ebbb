/*
 * Keeps the process-wide table of registered types and answers queries on it: lookup by name or
 * C++ type, inheritance, members, attributes and enum texts, plus the JSON form of whole records.
 * Registering only adds an entry and marks the table dirty; the next lookup runs `resolve`, which
 * turns type indices into pointers, works out names and nesting, rebuilds the name maps and
 * empties the caches. Field, method, message and attribute searches walk `lineage`, the type
 * followed by its bases, so a derived member hides a base's of the same name. The record functions
 * near the end apply the closures stored in each `FieldInfo` to an untyped object.
 */
#include "engine/core/TypeInfo.h"

#include "engine/core/Codec.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Type.h"

#include <algorithm>
#include <map>
#include <memory>
#include <unordered_map>

namespace engine {

namespace {

// Together with `std::equal_to<>`, `is_transparent` lets the maps be searched by `string_view`
// without building a `std::string`. This works because a string and a view of the same text hash
// alike.
struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct Registry {
    // The owner of the `TypeInfo` objects. Holding them by `unique_ptr` keeps their addresses
    // fixed while the vector grows, which the raw pointers in the maps and inside the types rely
    // on.
    std::vector<std::unique_ptr<TypeInfo>> types;
    std::unordered_map<std::type_index, TypeInfo*> byType;
    std::unordered_map<std::type_index, const TypeInfo*> byDynamicType; // cache for `of(instance)`
    std::unordered_map<std::string, const TypeInfo*, StringHash, std::equal_to<>> byName;
    // A list per name, because classes in different namespaces may share a short name; `find`
    // accepts only a list of one.
    std::unordered_map<std::string, std::vector<const TypeInfo*>, StringHash, std::equal_to<>> byShortName;
    bool dirty = true;
};

Registry& registry()
{
    // Built on first use. Registrations run from static initialisers in several source files,
    // whose order is not fixed, so a plain global might not exist yet when the first one arrives.
    static Registry r;
    return r;
}

// "A::B<C::D>::E" → {"A", "B<C::D>", "E"}: splits at "::" outside template brackets.
std::vector<std::string> splitQualified(std::string_view name)
{
    std::vector<std::string> parts;
    int depth = 0;
    std::string current;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c == '<') {
            ++depth;
        } else if (c == '>') {
            --depth;
        }
        if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            parts.push_back(current);
            current.clear();
            ++i;
            continue;
        }
        // Spaces are dropped because the names are macro arguments turned to text as written:
        // `Map<A, B>` and `Map<A,B>` must come out the same.
        if (c != ' ') {
            current += c;
        }
    }
    parts.push_back(current);
    if (!parts.empty() && parts.front().empty()) {
        parts.erase(parts.begin()); // a leading "::"
    }
    return parts;
}

// Works on a single part from `splitQualified`, where "::" is left only inside template brackets:
// "B<C::D>" becomes "B<C.D>".
std::string dotted(std::string s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == ':' && i + 1 < s.size() && s[i + 1] == ':') {
            out += '.';
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The receivers found for one message name, by whether they take an argument. Both null is a
// remembered miss, which saves searching again.
struct MessageKey {
    const MethodInfo* withArgument = nullptr;
    const MethodInfo* without = nullptr;
};

// Per type and name, the message receivers found; filled on first use.
std::unordered_map<const TypeInfo*, std::unordered_map<std::string, MessageKey, StringHash, std::equal_to<>>>&
receiverCache()
{
    // Holds pointers into the types' method lists; `resolve` empties it, so receivers are looked
    // up afresh after new registrations.
    static std::unordered_map<const TypeInfo*,
                              std::unordered_map<std::string, MessageKey, StringHash, std::equal_to<>>>
        cache;
    return cache;
}

// Counts the type itself, so null gives 0 and a type without a base gives 1. `TypeRegistry::of`
// relies on this: any match is deeper than none.
int depthOf(const TypeInfo* t)
{
    int d = 0;
    for (; t; t = t->base()) {
        ++d;
    }
    return d;
}

} // namespace

nlohmann::json RefResolver::describe(const Instance* target) { return detail::describeInstance(target); }

// --- registry ---------------------------------------------------------------------------------------

TypeInfo& TypeRegistry::add(std::type_index type, std::string cppName)
{
    Registry& r = registry();
    auto it = r.byType.find(type);
    // A C++ type registered before keeps its entry and its first name; the new `cppName` is
    // dropped.
    if (it != r.byType.end()) {
        return *it->second;
    }
    auto info = std::make_unique<TypeInfo>();
    info->cppName_ = std::move(cppName);
    info->cppType_ = type;
    TypeInfo* raw = info.get();
    r.types.push_back(std::move(info));
    r.byType.emplace(type, raw);
    r.dirty = true;
    return *raw;
}

void TypeRegistry::resolve()
{
    Registry& r = registry();
    if (!r.dirty) {
        return;
    }
    // Cleared before the work starts, so a query made from within it returns at once and does not
    // recurse.
    r.dirty = false;
    std::unordered_map<std::string, TypeInfo*> byCpp;
    for (auto& t : r.types) {
        // Rebuilding the key from its parts gives one spelling: "::A :: B" and "A::B" both become
        // "A::B", the form `prefix` takes further down.
        std::string key;
        for (const std::string& part : splitQualified(t->cppName_)) {
            key += key.empty() ? part : "::" + part;
        }
        byCpp[key] = t.get();
    }
    // A base or nested class not registered yet (its library's registrations run later) stays
    // pending; the next registration marks the registry dirty and this runs again.
    for (auto& t : r.types) {
        std::erase_if(t->pendingBases_, [&](std::type_index b) {
            auto it = r.byType.find(b);
            if (it == r.byType.end()) {
                return false;
            }
            // A base declared twice is still listed once.
            if (std::find(t->bases_.begin(), t->bases_.end(), it->second) == t->bases_.end()) {
                t->bases_.push_back(it->second);
            }
            return true;
        });
        // Stays null while the engine class is unregistered and is tried again on the next run.
        if (t->engineBaseType_ && !t->engineBase_) {
            auto it = r.byType.find(*t->engineBaseType_);
            t->engineBase_ = it == r.byType.end() ? nullptr : it->second;
        }
        std::erase_if(t->pendingNested_, [&](std::type_index n) {
            auto it = r.byType.find(n);
            if (it == r.byType.end()) {
                return false;
            }
            // Explicit nesting is settled before the name pass below, which fills in `outer_` only
            // where it is still empty.
            t->nested_.push_back(it->second);
            it->second->outer_ = t.get();
            return true;
        });
    }
    // Names: a part whose prefix names a registered class is a nested class ("+"), else a namespace (".").
    for (auto& t : r.types) {
        std::vector<std::string> parts = splitQualified(t->cppName_);
        std::string prefix;
        std::string name;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            std::string part = dotted(parts[i]);
            if (i == 0) {
                name = part;
            } else {
                // With `Quel::TeamInfo` registered, `Quel::TeamInfo::Team` starts as "Quel",
                // becomes "Quel.TeamInfo" because "Quel" is no class, then "Quel.TeamInfo+Team"
                // because the prefix "Quel::TeamInfo" is one.
                auto outer = byCpp.find(prefix);
                name += (outer != byCpp.end() ? "+" : ".") + part;
                if (outer != byCpp.end() && !t->outer_) {
                    t->outer_ = outer->second;
                    outer->second->nested_.push_back(t.get());
                }
            }
            // Extended only after the lookup, so at each step it names the parts before the
            // current one. It keeps the raw part, not the dotted one, to match the keys of
            // `byCpp`.
            prefix += prefix.empty() ? parts[i] : "::" + parts[i];
        }
        t->name_ = name;
    }
    // Rebuilt from nothing because names can change between runs: registering an outer class later
    // turns a "." into a "+".
    r.byName.clear();
    r.byShortName.clear();
    for (auto& t : r.types) {
        r.byName.emplace(t->name_, t.get());
        // `shortName` reads `name_`, so this loop has to follow the one that sets the names.
        r.byShortName[std::string(t->shortName())].push_back(t.get());
    }
    // A cached answer may be out of date now, as a newly added class can be a closer match than
    // the one remembered.
    r.byDynamicType.clear();
    receiverCache().clear();
}

const TypeInfo* TypeRegistry::find(std::string_view name)
{
    resolve();
    Registry& r = registry();
    if (auto it = r.byName.find(name); it != r.byName.end()) {
        return it->second;
    }
    // A short name counts only while it is unique: "Team" finds "Quel.TeamInfo+Team" until a
    // second type called Team is registered, and from then on gives null.
    if (auto it = r.byShortName.find(name); it != r.byShortName.end() && it->second.size() == 1) {
        return it->second.front();
    }
    return nullptr;
}

const TypeInfo* TypeRegistry::find(std::type_index type)
{
    resolve();
    Registry& r = registry();
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::of(const Instance& instance)
{
    resolve();
    Registry& r = registry();
    // `typeid` on a reference to a polymorphic object gives the object's actual class, not
    // `Instance`.
    std::type_index dynamic = typeid(instance);
    if (auto it = r.byDynamicType.find(dynamic); it != r.byDynamicType.end()) {
        return it->second;
    }
    const TypeInfo* best = nullptr;
    if (auto it = r.byType.find(dynamic); it != r.byType.end()) {
        best = it->second;
    } else {
        // An unregistered class (a test's spy, say) takes the deepest registered class it is.
        for (auto& t : r.types) {
            // The comparison is strict, so among equally deep matches the one registered first
            // wins.
            if (t->matches_ && t->matches_(&instance) && depthOf(t.get()) > depthOf(best)) {
                best = t.get();
            }
        }
    }
    // Null is stored as well, so an object with no matching class is searched for once and not on
    // each call.
    r.byDynamicType.emplace(dynamic, best);
    return best;
}

std::vector<const TypeInfo*> TypeRegistry::all()
{
    resolve();
    std::vector<const TypeInfo*> out;
    for (auto& t : registry().types) {
        out.push_back(t.get());
    }
    return out;
}

// --- TypeInfo ---------------------------------------------------------------------------------------

const std::string& TypeInfo::name() const
{
    TypeRegistry::resolve();
    return name_;
}

std::string_view TypeInfo::shortName() const
{
    // Does not call `resolve`, because `resolve` itself uses this method. Before names are set it
    // falls back to the C++ name, which is why ':' is among the separators.
    const std::string& n = name_.empty() ? cppName_ : name_;
    std::size_t cut = n.find_last_of(".+:");
    // Template arguments may hold dots: look for the last separator before any '<'.
    std::size_t angle = n.find('<');
    if (angle != std::string::npos) {
        // Searches backwards from the '<'. In "A.B<C.D>" a plain search would stop at the dot
        // before D; this one stops at the dot after A and gives "B<C.D>".
        cut = n.find_last_of(".+:", angle);
    }
    return cut == std::string::npos ? std::string_view(n) : std::string_view(n).substr(cut + 1);
}

// Compares registered types, and a type counts as being itself. `matches` asks the live object by
// `dynamic_cast` instead, so it also works for objects of an unregistered subclass.
bool TypeInfo::isA(const TypeInfo& other) const
{
    const std::vector<const TypeInfo*>& line = lineage();
    return std::find(line.begin(), line.end(), &other) != line.end();
}

bool TypeInfo::matches(const Instance* instance) const
{
    return instance && matches_ && matches_(instance);
}

const std::vector<const TypeInfo*>& TypeInfo::lineage() const
{
    TypeRegistry::resolve();
    // Classes are only added, never changed once resolved: a line once made stays true, unless a
    // base registered later joined in since (then it is made again).
    thread_local std::unordered_map<const TypeInfo*, std::pair<std::size_t, std::vector<const TypeInfo*>>> cache;
    std::size_t stamp = registry().types.size();
    // The map keeps references to its entries valid as others are added, so a returned line
    // survives queries on other types. It may be refilled in place once new types are registered.
    auto& [madeAt, line] = cache[this];
    if (madeAt != stamp || line.empty()) {
        line.clear();
        std::vector<const TypeInfo*> todo{this};
        while (!todo.empty()) {
            const TypeInfo* t = todo.back();
            todo.pop_back();
            if (std::find(line.begin(), line.end(), t) != line.end()) {
                continue;
            }
            line.push_back(t);
            // The stack takes from the back, so pushing the bases in reverse visits the first
            // declared one first. For C with bases A and B, where A derives from R, the line is C,
            // A, R, B.
            todo.insert(todo.end(), t->bases_.rbegin(), t->bases_.rend());
            // The engine's own base last, for a class whose declared base is not registered.
            if (todo.empty()) {
                // A script whose only declared base is unregistered would otherwise end here and
                // lose what `Script` and `Component` offer, such as `enabled`. One engine base is
                // added at a time so its own bases are walked before the next check.
                for (const TypeInfo* c : line) {
                    if (c->engineBase_ && std::find(line.begin(), line.end(), c->engineBase_) == line.end()) {
                        todo.push_back(c->engineBase_);
                        break;
                    }
                }
            }
        }
        madeAt = stamp;
    }
    return line;
}

const FieldInfo* TypeInfo::field(std::string_view name) const
{
    for (const TypeInfo* t : lineage()) {
        for (const FieldInfo& f : t->fields_) {
            if (f.name == name) {
                return &f;
            }
        }
    }
    return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::allFields() const
{
    const std::vector<const TypeInfo*>& chain = lineage();
    std::vector<const FieldInfo*> out;
    // Walks the line backwards, so base fields come before derived ones. Unlike `field`, this
    // keeps both when a derived class reuses a base's field name.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        for (const FieldInfo& f : (*it)->fields_) {
            out.push_back(&f);
        }
    }
    return out;
}

const MethodInfo* TypeInfo::messageReceiver(std::string_view name, bool withArgument) const
{
    TypeRegistry::resolve();
    auto& cache = receiverCache()[this];
    auto it = cache.find(name);
    if (it == cache.end()) {
        MessageKey key;
        // The most-derived class that declares an instance method of this name decides.
        for (const TypeInfo* t : lineage()) {
            // Tested between classes, not between methods, so both forms declared in one class are
            // collected. A derived class that has only one form still hides the other form in its
            // base.
            if (key.withArgument || key.without) {
                break;
            }
            for (const MethodInfo& m : t->methods_) {
                // Methods with two or more parameters are never message receivers, whatever their
                // name.
                if (m.isStatic || m.name != name || m.arity() > 1) {
                    continue;
                }
                if (m.arity() == 1 && !key.withArgument) {
                    key.withArgument = &m;
                } else if (m.arity() == 0 && !key.without) {
                    key.without = &m;
                }
            }
        }
        it = cache.emplace(std::string(name), key).first;
    }
    const MessageKey& key = it->second;
    // The form that fits is preferred, the other is second best. A method that expects an argument
    // but gets none is given its default by `invoke`, or is not called if the parameter is a
    // reference to an instance.
    if (withArgument) {
        return key.withArgument ? key.withArgument : key.without;
    }
    return key.without ? key.without : key.withArgument;
}

// A negative arity accepts any parameter count, and the first match in registration order wins.
// Static methods are found here too.
const MethodInfo* TypeInfo::method(std::string_view name, int arity) const
{
    for (const TypeInfo* t : lineage()) {
        for (const MethodInfo& m : t->methods_) {
            if (m.name == name && (arity < 0 || static_cast<int>(m.arity()) == arity)) {
                return &m;
            }
        }
    }
    return nullptr;
}

bool TypeInfo::hasAttribute(std::type_index attribute, bool inherited) const
{
    for (const TypeInfo* t : lineage()) {
        // The line starts with the type itself, so this ends the search after the first step when
        // bases are not wanted.
        if (t != this && !inherited) {
            break;
        }
        if (std::find(t->attributes_.begin(), t->attributes_.end(), attribute) != t->attributes_.end()) {
            return true;
        }
    }
    return false;
}

std::string_view TypeInfo::enumName(int64_t value) const
{
    // If two names share a value, the one listed first is used. An unknown value gives an empty
    // view.
    for (const EnumValue& v : enumValues_) {
        if (v.value == value) {
            return v.name;
        }
    }
    return {};
}

std::optional<int64_t> TypeInfo::enumParse(std::string_view name) const
{
    for (const EnumValue& v : enumValues_) {
        if (v.name == name) {
            return v.value;
        }
    }
    return std::nullopt;
}

// --- codecs -----------------------------------------------------------------------------------------

namespace detail {

void markEnum(TypeInfo& info, bool flags, std::initializer_list<EnumValue> values)
{
    info.isEnum_ = true;
    info.isFlags_ = flags;
    // The given order is kept, and `enumText` joins flag names in that order.
    info.enumValues_.assign(values.begin(), values.end());
}

nlohmann::json describeInstance(const Instance* instance)
{
    if (!instance) {
        return nullptr;
    }
    if (auto* o = dynamic_cast<const Object*>(instance)) {
        return o->path();
    }
    // A component is written as the path of its object alone, so two components on one object get
    // the same text.
    if (auto* c = dynamic_cast<const Component*>(instance)) {
        return c->object().path();
    }
    return instance->textForm();
}

nlohmann::json encodeRecord(const TypeInfo& type, const void* record)
{
    nlohmann::json out = nlohmann::json::object();
    for (const FieldInfo* f : type.allFields()) {
        // Fields arrive base first, so where a name is used twice the derived class's value
        // overwrites the base's.
        out[f->name] = f->get(record);
    }
    return out;
}

void copyRecordRefs(const TypeInfo& type, void* to, const void* from, const RefRemap& remap)
{
    for (const FieldInfo* f : type.allFields()) {
        if (f->copy) {
            f->copy(to, from, remap);
        }
    }
}

bool decodeRecord(const TypeInfo& type, const nlohmann::json& j, void* record, RefResolver& refs)
{
    if (!j.is_object()) {
        return false;
    }
    bool ok = true;
    // Goes through the keys present in the JSON, so fields it does not mention keep their values.
    // The order is that of the JSON keys, not that of registration.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldInfo* f = type.field(it.key());
        // An unknown key, a read-only property or a value that does not decode makes the result
        // false, but the loop goes on. A false result can therefore come with a record that is
        // partly updated.
        if (!f || !f->set || !f->set(record, it.value(), refs)) {
            ok = false;
        }
    }
    return ok;
}

std::string enumText(const TypeInfo& type, int64_t value)
{
    std::string_view exact = type.enumName(value);
    // An exact name wins even for flags, so a combination with a name of its own, or a named zero,
    // is written by that name. Other enums fall back to the number.
    if (!exact.empty() || !type.isFlags()) {
        return exact.empty() ? std::to_string(value) : std::string(exact);
    }
    std::string out;
    int64_t rest = value;
    for (const EnumValue& v : type.enumValues()) {
        // A zero entry is skipped because it would match every value. With A = 1, B = 2 and C = 4,
        // the value 3 gives "A, B" and leaves `rest` at 0.
        if (v.value != 0 && (value & v.value) == v.value) {
            out += out.empty() ? v.name : ", " + v.name;
            rest &= ~v.value;
        }
    }
    // With the same flags, 9 would find A and leave 8 unnamed, so the whole value is written as
    // "9" rather than losing a bit. An unnamed zero is written as "0".
    if (rest != 0 || out.empty()) {
        return std::to_string(value);
    }
    return out;
}

std::optional<int64_t> enumFromText(const TypeInfo& type, std::string_view text)
{
    // The whole text is tried first, so a name that itself contains a comma is still found.
    if (auto v = type.enumParse(text)) {
        return v;
    }
    if (!type.isFlags()) {
        return std::nullopt;
    }
    int64_t value = 0;
    // Takes one name per round and joins the bits: with A = 1 and C = 4, "A, C" gives 5. An empty
    // text skips the loop and gives 0.
    while (!text.empty()) {
        std::size_t comma = text.find(',');
        std::string_view part = text.substr(0, comma);
        while (!part.empty() && part.front() == ' ') {
            part.remove_prefix(1);
        }
        while (!part.empty() && part.back() == ' ') {
            part.remove_suffix(1);
        }
        auto v = type.enumParse(part);
        // One unknown name rejects the whole text, so the caller never receives only some of the
        // flags.
        if (!v) {
            return std::nullopt;
        }
        value |= *v;
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    }
    return value;
}

} // namespace detail

// The engine's own classes.
void Component::reflect(Type<Component>& type) { type.property("enabled", &Component::enabled, &Component::setEnabled); }
void Script::reflect(Type<Script>& type) { type.base<Component>(); }

} // namespace engine

// These run in no fixed order relative to registrations in other source files, so a script may be
// registered before `Script` is. Its base then waits in the pending list until `resolve` can find
// it.
REGISTER_TYPE(engine::Component);
REGISTER_TYPE(engine::Script);
