/*
 * Turns JSON text into object trees in two passes. The first pass creates the objects, their
 * transforms and their components while queueing each "fields" block; the second sets the queued
 * fields, so a reference can name an object written later in the same array. One Builder carries
 * the state of one build: the log origin, the queue, and the roots begun so far. A wrong value is
 * normally logged and skipped while the rest goes on, but an exception makes the build destroy its
 * recorded roots and return none. Queue entries point into the caller's JSON, which must stay
 * unchanged until build returns.
 */
#include "engine/scene/SceneReader.h"

#include "engine/core/Codec.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/MathQuaternion.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeInfo.h"
#include "engine/platform/Files.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <iterator>

namespace engine {

namespace {

using nlohmann::json;

// The function is held in a local static, so it exists from the first call on, even if that comes
// from another static initializer. The setter assigns through the returned reference. Until then
// it is empty and must be tested before it is called.
std::function<int(std::string_view)>& layerLookup()
{
    static std::function<int(std::string_view)> lookup;
    return lookup;
}

int lineOf(std::string_view text, std::size_t byte)
{
    int line = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        line += text[i] == '\n' ? 1 : 0;
    }
    return line;
}

// A field block waiting for the second pass. The component is held through a Ref and tested again
// before use, while `fields` is a plain pointer into the JSON document and owns nothing. `where`
// serves only the log messages.
struct PendingFields {
    Ref<Component> component;
    const json* fields;
    std::string where;
};

// Resolves references inside one build: {"ref": "root/child"} (optionally with "component": "Class"),
// {"resource": "name"}.
// References inside one build: paths from the build's roots.
class BuildResolver final : public PathResolver {
public:
    std::vector<Object*> roots;

protected:
    // The first path segment picks a root and the remainder goes to that root's own find.
    // "Car/Wheels/Left" has its slash at 3, so root "Car" is asked for "Wheels/Left"; plain "Car"
    // gives the root itself. The first root with the name decides: a second one of the same name
    // is not tried, even if the first lacks the child.
    Object* findPath(const std::string& path) override
    {
        std::size_t slash = path.find('/');
        std::string first = path.substr(0, slash);
        for (Object* root : roots) {
            if (root->name() == first) {
                return slash == std::string::npos ? root : root->find(path.substr(slash + 1));
            }
        }
        return nullptr;
    }
};

struct Builder {
    const std::string& origin;
    std::vector<PendingFields> pending;
    std::vector<Object*> made; // every root begun, for a build that fails midway

    // Builds one entry and, through readContents, everything below it, depth first. `where` is the
    // slash path of the parent for log messages, and it is empty for a top-level entry. Null means
    // that the entry was skipped; the callers carry on with its siblings.
    Object* buildObject(const json& doc, Scene& scene, Object* parent, const std::string& where)
    {
        if (!doc.is_object()) {
            Log::error("object is no JSON object  at=" + where + "  file=" + origin);
            return nullptr;
        }
        if (doc.contains("template")) {
            Object* placed = placeTemplate(doc, scene, parent, where);
            if (placed && where.empty()) {
                made.push_back(placed);
            }
            return placed;
        }
        std::string name = "GameObject";
        // The failure is only remembered here, because its message needs `here`, which is built
        // from the name.
        bool badName = !readMember(doc, "name", name);
        Object* object = parent ? Object::create(name, parent) : Object::create(name, scene);
        // Recorded before any other member is read, so that an exception further down still leaves
        // this root where build can find and destroy it.
        if (where.empty()) {
            made.push_back(object);
        }
        // With `where` "Level/Door" and the name "Handle" this gives "Level/Door/Handle".
        std::string here = where.empty() ? name : where + "/" + name;
        if (badName) {
            Log::error("name is no text  value=" + doc["name"].dump() + "  object=" + here + "  file=" + origin);
        }
        if (auto it = doc.find("active"); it != doc.end()) {
            if (it->is_boolean()) {
                object->setActive(it->get<bool>());
            } else {
                Log::error("active is no true or false  value=" + it->dump() + "  object=" + here + "  file=" + origin);
            }
        }
        if (auto it = doc.find("layer"); it != doc.end()) {
            // The order of the tests matters: the value is converted to int only once it is known
            // to be an integer that fits. 31 is accepted; 32 fails the range test and, being no
            // string, is logged by the next branch.
            if (it->is_number_integer() && numberFits<int>(*it) && it->get<int>() >= 0 && it->get<int>() <= 31) {
                object->setLayer(it->get<int>());
            } else if (!it->is_string()) {
                Log::error("layer is no layer name or number 0..31  value=" + it->dump() + "  object=" + here +
                           "  file=" + origin);
            } else {
                // With no lookup set, a layer name counts as not found. The object then keeps the
                // layer it was created with.
                int layer = layerLookup() ? layerLookup()(it->get<std::string>()) : -1;
                if (layer < 0) {
                    Log::error("layer == -1  layer=" + it->get<std::string>() + "  object=" + here + "  file=" + origin);
                } else {
                    object->setLayer(layer);
                }
            }
        }
        if (auto it = doc.find("tag"); it != doc.end()) {
            if (it->is_string()) {
                object->setTag(it->get<std::string>());
            } else {
                Log::error("tag is no text  value=" + it->dump() + "  object=" + here + "  file=" + origin);
            }
        }
        readTransform(doc, *object, here);
        readContents(doc, scene, *object, here);
        return object;
    }

    // An entry's "components" and "children", added to `object` in the order written.
    void readContents(const json& doc, Scene& scene, Object& object, const std::string& here)
    {
        // Components are added before any child is built, whichever key comes first in the text.
        // Within each array the written order is kept.
        if (auto it = doc.find("components"); it != doc.end()) {
            if (!it->is_array()) {
                Log::error("components is no array  object=" + here + "  file=" + origin);
            } else {
                for (const json& c : *it) {
                    addComponent(c, object, here);
                }
            }
        }
        if (auto it = doc.find("children"); it != doc.end()) {
            if (!it->is_array()) {
                Log::error("children is no array  object=" + here + "  file=" + origin);
            } else {
                for (const json& child : *it) {
                    // The result can be ignored: the child is created under `object`, and a
                    // skipped one does not stop its siblings.
                    buildObject(child, scene, &object, here);
                }
            }
        }
    }

    // {"template": "NAME", "name", "position", "rotation", "active", "overrides": [...],
    // "components": [...], "children": [...]}: a copy of the template, named as written, its root
    // placed as written, the file's own components and children added to its root after the
    // template's, then the listed fields set as a file sets them (after the whole file is built, so
    // references reach anything the file holds).
    Object* placeTemplate(const json& doc, Scene& scene, Object* parent, const std::string& where)
    {
        // Indexing a const JSON object requires the key to exist; buildObject has tested for it
        // before coming here.
        const json& templateName = doc["template"];
        if (!templateName.is_string()) {
            Log::error("template is no name  value=" + templateName.dump() + "  at=" + where +
                       "  file=" + origin);
            return nullptr;
        }
        std::string name = templateName.get<std::string>();
        // A key outside the list is reported but does not stop the placement. "scale", "layer" and
        // "tag", for example, are logged and have no effect here, although a plain object accepts
        // them.
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            static const char* const placement[] = {"template", "name",      "position",   "rotation",
                                                    "active",   "overrides", "components", "children"};
            if (std::find(std::begin(placement), std::end(placement), it.key()) == std::end(placement)) {
                Log::error("not part of a template's placement  key=" + it.key() + "  template=" + name +
                           "  at=" + where + "  file=" + origin);
            }
        }
        const Object* original = Resources::loadTemplate(name);
        if (!original) {
            Log::error("template not placed  template=" + name + "  at=" + where + "  file=" + origin);
            return nullptr;
        }
        // The copy takes the template's own name unless the entry gives a text for it.
        std::string objectName = original->name();
        if (auto it = doc.find("name"); it != doc.end()) {
            if (it->is_string()) {
                objectName = it->get<std::string>();
            } else {
                Log::error("name is no text  value=" + it->dump() + "  template=" + name +
                           "  file=" + origin);
            }
        }
        Object* object = detail::copyUnder(*original, parent, scene, objectName);
        if (!object) {
            return nullptr;
        }
        std::string here = where.empty() ? objectName : where + "/" + objectName;
        // Position and rotation replace the copy's values only when they are written. The scale is
        // left out, so the template's scale stays.
        readTransform(doc, *object, here, false);
        // The state is worked out here, with the template's own as the fallback, but it is set as
        // the last step, after the entry's own components and children have been added.
        bool active = original->activeSelf();
        if (auto it = doc.find("active"); it != doc.end()) {
            if (it->is_boolean()) {
                active = it->get<bool>();
            } else {
                Log::error("active is no true or false  value=" + it->dump() + "  object=" + here +
                           "  file=" + origin);
            }
        }
        // Override targets are looked up before readContents adds the entry's own components and
        // children, so a path or class here can match only what the copy brought along. Swapping
        // the two steps would let an override hit an added component instead.
        if (auto it = doc.find("overrides"); it != doc.end()) {
            if (!it->is_array()) {
                Log::error("overrides is no array  object=" + here + "  file=" + origin);
            } else {
                for (const json& o : *it) {
                    addOverride(o, *object, here);
                }
            }
        }
        readContents(doc, scene, *object, here);
        object->setActive(active);
        return object;
    }

    // {"path": "child/grandchild", "component": "Class", "fields": {...}}; no path is the copy's root.
    void addOverride(const json& o, Object& root, const std::string& here)
    {
        if (!o.is_object()) {
            Log::error("override is no JSON object  object=" + here + "  file=" + origin);
            return;
        }
        std::string path;
        // An absent path leaves the text empty and means the copy's root. A path of the wrong type
        // drops the override instead of quietly falling back to the root.
        if (auto it = o.find("path"); it != o.end() && !it->is_string()) {
            Log::error("override path is no text  value=" + it->dump() + "  object=" + here +
                       "  file=" + origin);
            return;
        } else if (it != o.end()) {
            path = it->get<std::string>();
        }
        Object* target = path.empty() ? &root : root.find(path);
        if (!target) {
            Log::error("override path not found  path=" + path + "  object=" + here + "  file=" + origin);
            return;
        }
        std::string at = path.empty() ? here : here + "/" + path;
        auto typeIt = o.find("component");
        // A missing class, one that is no text and one that is not registered all end as a null
        // type, so they share the message below with a component the target does not have.
        const TypeInfo* type = typeIt != o.end() && typeIt->is_string()
                                   ? TypeRegistry::find(typeIt->get<std::string>())
                                   : nullptr;
        Component* component = type ? target->getComponent(*type) : nullptr;
        if (!component) {
            Log::error("override component not found  component=" +
                       (typeIt != o.end() ? typeIt->dump() : "null") + "  object=" + at + "  file=" + origin);
            return;
        }
        auto fields = o.find("fields");
        if (fields == o.end() || !fields->is_object()) {
            Log::error("fields is no JSON object  component=" + at + "  file=" + origin);
            return;
        }
        // This goes into the same queue as the fields of ordinary components and is applied in
        // queue order. If two overrides set the same field of one component, the later one is set
        // last and wins.
        pending.push_back(PendingFields{component, &*fields, at + " (" + type->name() + ")"});
    }

    // Sets local values, and only for the keys present: a new object keeps its defaults and a
    // template copy its own values. A value that cannot be decoded is logged and leaves that part
    // as it was.
    void readTransform(const json& doc, Object& object, const std::string& here, bool withScale = true)
    {
        static NullResolver none;
        Transform& t = object.transform();
        if (auto it = doc.find("position"); it != doc.end()) {
            Vector3 p;
            if (Codec<Vector3>::decode(*it, p, none)) {
                t.setLocalPosition(p);
            } else {
                Log::error("position is no [x, y, z]  object=" + here + "  file=" + origin);
            }
        }
        if (auto it = doc.find("rotation"); it != doc.end()) {
            Quaternion q;
            if (Codec<Quaternion>::decode(*it, q, none)) {
                t.setLocalRotation(q);
            } else {
                Log::error("rotation is no [x, y, z] in degrees or [x, y, z, w]  object=" + here + "  file=" + origin);
            }
        }
        if (auto it = doc.find("scale"); withScale && it != doc.end()) {
            Vector3 s;
            // A single number means uniform scale, so 2 becomes (2, 2, 2). It is tried before the
            // three-part form.
            if (numberFits<float>(*it)) {
                t.setLocalScale(Vector3(it->get<float>()));
            } else if (Codec<Vector3>::decode(*it, s, none)) {
                t.setLocalScale(s);
            } else {
                Log::error("scale is no [x, y, z]  object=" + here + "  file=" + origin);
            }
        }
    }

    // Accepts either a bare class name or an object with "type", "enabled" and "fields". The
    // enabled state is set at once, whereas the fields wait for applyFields.
    void addComponent(const json& c, Object& object, const std::string& here)
    {
        std::string typeName = c.is_string() ? c.get<std::string>() : "";
        if (!c.is_string() && !(c.is_object() && readMember(c, "type", typeName))) {
            Log::error("component is no class name or {\"type\": ...}  value=" + c.dump() + "  object=" + here +
                       "  file=" + origin);
            return;
        }
        // An empty name is not looked up and is reported as an unknown type. The test below
        // refuses a registered class that cannot be created in the same way.
        const TypeInfo* type = typeName.empty() ? nullptr : TypeRegistry::find(typeName);
        if (!type || !type->canCreate()) {
            Log::error("unknown component type  type=" + typeName + "  object=" + here + "  file=" + origin);
            return;
        }
        Component* component = object.addComponent(*type);
        if (!component) {
            return;
        }
        if (c.is_object()) {
            if (auto it = c.find("enabled"); it != c.end()) {
                if (it->is_boolean()) {
                    component->setEnabled(it->get<bool>());
                } else {
                    Log::error("enabled is no true or false  value=" + it->dump() + "  component=" + here + " (" +
                               type->name() + ")  file=" + origin);
                }
            }
            if (auto it = c.find("fields"); it != c.end()) {
                if (it->is_object()) {
                    // Queued because a field may refer to something not built yet: the first root
                    // can hold {"ref": "Key"} while "Key" is the second root of the array.
                    pending.push_back(PendingFields{component, &*it, here + " (" + type->name() + ")"});
                } else {
                    Log::error("fields is no JSON object  component=" + here + "  file=" + origin);
                }
            }
        }
    }

    // The second pass, run once all objects of the build exist. Each field stands alone: one that
    // is unknown or does not fit is logged, and the others of the same component are still set.
    void applyFields(RefResolver& refs)
    {
        for (const PendingFields& p : pending) {
            // The component may be gone by now, since setting an earlier entry's fields can run
            // other code. Its block is then passed over.
            Component* component = p.component.get();
            if (!component) {
                continue;
            }
            const TypeInfo* type = component->type();
            for (auto it = p.fields->begin(); it != p.fields->end(); ++it) {
                const FieldInfo* f = type->field(it.key());
                // A field that is registered but has no setter is reported just like an unknown
                // one.
                if (!f || !f->set) {
                    Log::error("unknown field  field=" + it.key() + "  component=" + p.where + "  file=" + origin);
                    continue;
                }
                // The setter takes an untyped pointer to the class that declares the field. With
                // several base classes that part can lie at another address than the Component, so
                // the pointer has to be converted through the declaring type first.
                void* self = f->declaringType->fromInstance(component);
                if (!self || !f->set(self, it.value(), refs)) {
                    Log::error("field does not fit  field=" + it.key() + "  value=" + it.value().dump() +
                               "  component=" + p.where + "  file=" + origin);
                }
            }
        }
    }

    // Stands in where a codec asks for a resolver but the value, a vector or a rotation, holds no
    // references.
    struct NullResolver final : RefResolver {
        Instance* resolve(const json&, const TypeInfo*) override { return nullptr; }
    };
};

} // namespace

// Tries "resource" first, so an entry that also has "ref" is still read as a resource. Any form it
// does not recognise gives null, as does a path that findPath cannot find.
Instance* PathResolver::resolve(const json& ref, const TypeInfo* wanted)
{
    if (ref.is_object() && ref.contains("resource") && ref["resource"].is_string()) {
        std::string name = ref["resource"].get<std::string>();
        // No registered class wanted: an object (a template) or any resource.
        return wanted ? Resources::load(name, wanted->cppType()) : Resources::loadAny(name);
    }
    std::string path;
    // The class the field wants is the default, and a "component" text in the reference takes its
    // place. {"ref": "Car/Wheel", "component": "Collider"} finds the object Wheel and then asks it
    // for its Collider.
    const TypeInfo* componentType = wanted;
    if (ref.is_string()) {
        path = ref.get<std::string>();
    } else if (ref.is_object() && ref.contains("ref") && ref["ref"].is_string()) {
        path = ref["ref"].get<std::string>();
        if (ref.contains("component") && ref["component"].is_string()) {
            componentType = TypeRegistry::find(ref["component"].get<std::string>());
        }
    } else {
        return nullptr;
    }
    Object* object = findPath(path);
    if (!object) {
        return nullptr;
    }
    // Object is no registered class: a reference held as an object (or instance) gets the object.
    return componentType ? static_cast<Instance*>(object->getComponent(*componentType)) : object;
}

// Replaces any earlier lookup for all later builds. An empty function brings back the state where
// only numbers are understood.
void SceneReader::setLayerLookup(std::function<int(std::string_view)> lookup) { layerLookup() = std::move(lookup); }

std::optional<json> SceneReader::parse(std::string_view text, const std::string& origin)
{
    // parse_error derives from json::exception, so it has to be caught first; it alone carries the
    // byte offset that lineOf turns into a line.
    try {
        return json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
        Log::error("malformed JSON  file=" + origin + "  line=" + std::to_string(lineOf(text, e.byte)) + "  reason=" +
                   e.what());
    } catch (const json::exception& e) {
        // Well-formed text the parser still refuses: a number too large for a double, say.
        Log::error("malformed JSON  file=" + origin + "  reason=" + e.what());
    }
    return std::nullopt;
}

std::optional<json> SceneReader::readFile(const std::string& path)
{
    auto text = files::readText(path);
    if (!text) {
        return std::nullopt;
    }
    return parse(*text, path);
}

// Skipped entries leave no gap in the result: with three entries of which the second is bad, two
// roots come back, so positions need not match the array's.
std::vector<Object*> SceneReader::build(const json& objects, Scene& scene, Object* parent, const std::string& origin)
{
    std::vector<Object*> roots;
    if (!objects.is_array()) {
        Log::error("objects is no array  file=" + origin);
        return roots;
    }
    Builder builder{origin, {}, {}};
    try {
        for (const json& doc : objects) {
            if (Object* o = builder.buildObject(doc, scene, parent, "")) {
                roots.push_back(o);
            }
        }
        // Made only after the loop, when the list of roots is complete. Paths start at these new
        // roots even when `parent` is given, so neither the parent nor older scene objects can be
        // reached by path.
        BuildResolver refs;
        refs.roots = roots;
        builder.applyFields(refs);
    } catch (const std::exception& e) {
        // A value no check above expected: the file gives nothing rather than half of itself.
        Log::error("objects cannot be read  file=" + origin + "  reason=" + e.what());
        // Goes through `made` and not `roots`, because a root whose building was cut short by the
        // exception was never returned and is missing from `roots`.
        for (Object* o : builder.made) {
            destroyImmediate(o);
        }
        // The pointers now refer to destroyed objects and must not reach the caller.
        roots.clear();
    }
    return roots;
}

} // namespace engine
