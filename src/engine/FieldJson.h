#pragma once
// Field values as JSON: read from scene data and shown to the driver. Game code describes its
// fields' types (platform/FieldCodec.h); turning them into and out of JSON is the engine's.
#include "platform/FieldCodec.h"
#include "platform/Reflection.h"
#include "platform/SceneObject.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

namespace qb {

using Json = nlohmann::json;

// Bad scene data for one value; the loader adds the file and the place.
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What reading a value needs from the loader: object paths turned into objects.
class ReferenceResolver {
public:
    virtual ~ReferenceResolver() = default;
    virtual SceneObject resolve(const std::string& path) const = 0; // throws DataError
};

// The driver shows a reference as {"$object": serial} and expands it.
Json objectToJson(SceneObject object);

// A value of that type at `value`, from JSON; DataError when it does not fit, leaving the value
// as it was.
void assignValue(const FieldType& type, void* value, const Json& in, const ReferenceResolver& refs);
Json valueToJson(const FieldType& type, const void* value);

// The same for a behaviour's field and a class's static field.
void assignField(const FieldInfo& field, Behaviour& behaviour, const Json& in, const ReferenceResolver& refs);
Json readField(const FieldInfo& field, Behaviour& behaviour);
Json readStaticField(const StaticFieldInfo& field);

} // namespace qb
