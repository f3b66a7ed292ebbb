/*
 * Turns whatever a value holds into a short log text, by visiting its storage with one overload
 * per kind of content.
 */
#include "engine/core/Value.h"

#include <cstdio>

namespace engine {

std::string Value::describe() const
{
    struct Describe {
        std::string operator()(std::monostate) const { return "none"; }
        std::string operator()(bool b) const { return b ? "bool True" : "bool False"; }
        std::string operator()(int64_t i) const { return "int " + std::to_string(i); }
        std::string operator()(double d) const
        {
            char buf[32];
            // %g keeps six significant digits and drops trailing zeros: 2.0 gives "float 2",
            // 1234567.0 gives "float 1.23457e+06".
            std::snprintf(buf, sizeof buf, "%g", d);
            return std::string("float ") + buf;
        }
        std::string operator()(const std::string& s) const { return "text \"" + s + "\""; }
        std::string operator()(glm::vec2) const { return "vector2"; }
        std::string operator()(glm::vec3) const { return "vector3"; }
        std::string operator()(glm::vec4) const { return "vector4"; }
        std::string operator()(glm::quat) const { return "quaternion"; }
        std::string operator()(InstanceId id) const
        {
            // The id is looked up at the time of the call, so an instance that has gone since the
            // value was made reads "null".
            Instance* target = Instance::resolve(id);
            return target ? target->textForm() : "null";
        }
        // The type name is the implementation's own spelling and may be mangled.
        std::string operator()(const std::any& a) const { return std::string("value of ") + a.type().name(); }
    };
    return std::visit(Describe{}, v_);
}

} // namespace engine
