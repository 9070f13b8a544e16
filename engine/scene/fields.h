#pragma once
// Designer fields: how a component type tells scene files its name, the fields a level
// designer may set, and the operations buttons and scenario scripts may call.
//
// Register once, in the component's .cpp file, next to the class:
//
//   #include "engine/scene/fields.h"
//
//   RODADUA_COMPONENT(Magnet, "Magnet") {
//     f.field("pickupRadius", c.pickupRadius);     // int, float, double, bool, std::string
//     f.field("offset", c.offset);                 // Vec2 [x,y], Vec3 [x,y,z]
//     f.field("facing", c.facing);                 // Quat, written as Euler degrees [x,y,z]
//     f.field("tint", c.tint);                     // Color [r,g,b], [r,g,b,a] or "#rrggbb(aa)"
//     f.field("itemTags", c.itemTags);             // std::vector / std::array of any field type
//     f.field("mode", c.mode, {"Idle", "Pull"});   // enum (or a vector of it) by name; the
//                                                  // names are the values 0, 1, 2, ... in order
//     f.field("player", c.player);                 // Ref<GameObject>: a path in the same file
//                                                  // ("Canvas/MoneyText") or a template name
//     f.field("Particle", c.Particle);             // std::vector<Ref<GameObject>> of templates
//     f.field("moneyText", c.moneyText);           // Ref<Text>: the first Text on the object
//                                                  // at that path
//     f.field("posisi", c.posisi);                 // std::vector<Spot>; Spot has a member
//                                                  //   void fields(engine::scene::Fields& f)
//     f.operation("ToggleShopStatus", &Magnet::ToggleShopStatus);  // int/float/double/bool/
//                                                                   // string arguments
//     f.calls("onClick", [&c](std::function<void()> call) { c.addListener(call); });
//   }                                               // a list of bound operation calls
//
// `f` is an engine::scene::Fields, `c` the component being filled. The body runs each time a
// file fills a component, so keep it to field and operation lines. Fields a file leaves out
// keep the member initialiser's value. Field names are the names the scene files use.
// The type needs a default constructor (as every component has). `null` in a file leaves a
// reference empty. One registration per type; the name should match the class name.
//
// Linking: registration runs from a static initialiser, which a linker drops with the rest
// of an object file nothing refers to. Programs that load scene files therefore link the
// engine rooms and the game whole (--whole-archive): call rodadua_link_whole(<target>)
// (defined in engine/scene/CMakeLists.txt) for a program; tests/ and app/ already do. A
// room that registers its components links engine_scene (target_link_libraries(engine_<room>
// PUBLIC engine_scene)); the game gets it through `engine`.
#include <array>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/failure.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine::scene {

// Names of an enum's values 0, 1, 2, ... in order.
using EnumNames = std::initializer_list<std::string_view>;

// Tests whether a component is of the type a component reference wants.
using ComponentMatch = bool (*)(const Component&);

// The data a component is filled from, seen one value at a time. The scene loader supplies
// it; a problem stops reading by throwing, so the code below never checks results.
class FieldReader {
 public:
  virtual ~FieldReader() = default;
  // Steps into a member of the current record; false (and no step) when the data leaves
  // it out.
  virtual bool enterMember(std::string_view name) = 0;
  // Steps back out of the member entered last.
  virtual void leaveMember() = 0;
  // Reads the current value as one of the plain types.
  virtual void read(int& value) = 0;
  virtual void read(float& value) = 0;
  virtual void read(double& value) = 0;
  virtual void read(bool& value) = 0;
  virtual void read(std::string& value) = 0;
  virtual void read(Vec2& value) = 0;
  virtual void read(Vec3& value) = 0;
  virtual void read(Quat& value) = 0;
  virtual void read(Color& value) = 0;
  // Reads an enum value by name.
  virtual void readEnum(int& value, EnumNames names) = 0;
  // Reads a list: returns its length (checked against `fixedSize` unless 0); then
  // element(i) steps into each element in turn.
  virtual size_t beginList(size_t fixedSize) = 0;
  // Steps into element i of the list begun last; leaveMember steps out.
  virtual void enterElement(size_t index) = 0;
  // Checks the current value is a record before its members are read.
  virtual void beginRecord() = 0;
  // The record's members are read: any member left over is not a field.
  virtual void endRecord() = 0;
  // Reads a list of operation calls; `add` receives each, bound and ready to run.
  virtual void readCalls(const std::function<void(std::function<void()>)>& add) = 0;
  // Reads a reference to an object: a path in the same file or a template name.
  virtual void readObject(Ref<GameObject>& ref) = 0;
  // Reads a reference to a component: the first component on the object at the path that
  // passes `match`; `set` receives it (nullptr for null).
  virtual void readComponent(ComponentMatch match, std::string_view typeName,
                             const std::function<void(Component*)>& set) = 0;
};

// The kinds of argument an operation takes.
enum class ArgKind { Int, Float, Double, Bool, String };

// One operation of a component type that buttons and scripts may call by name.
struct Operation {
  std::string name;
  std::vector<ArgKind> args;
  // Calls it; fails (engine::Failure) on arguments that do not fit.
  std::function<void(Component&, const std::vector<std::string>&)> invoke;
};

// Parses one operation argument, or explains why it does not fit ("" when it does).
std::string checkArgument(ArgKind kind, const std::string& text);
// The argument as the operation receives it; the caller checked it first.
int argumentInt(const std::string& text);
double argumentNumber(const std::string& text);
bool argumentBool(const std::string& text);
// "int", "float", "bool", "string".
const char* argKindName(ArgKind kind);

class Fields;

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsArray : std::false_type {};
template <class T, size_t N>
struct IsArray<std::array<T, N>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};
template <class T>
concept HasFields = requires(T& t, Fields& f) { t.fields(f); };

template <class A>
ArgKind argKind() {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, bool>) return ArgKind::Bool;
  else if constexpr (std::is_same_v<D, int>) return ArgKind::Int;
  else if constexpr (std::is_same_v<D, float>) return ArgKind::Float;
  else if constexpr (std::is_same_v<D, double>) return ArgKind::Double;
  else if constexpr (std::is_same_v<D, std::string>) return ArgKind::String;
  else static_assert(sizeof(D) == 0, "operation arguments are int, float, double, bool or string");
}
template <class A>
std::remove_cvref_t<A> argValue(const std::string& text) {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, bool>) return argumentBool(text);
  else if constexpr (std::is_same_v<D, int>) return argumentInt(text);
  else if constexpr (std::is_same_v<D, float>) return static_cast<float>(argumentNumber(text));
  else if constexpr (std::is_same_v<D, double>) return argumentNumber(text);
  else return text;
}
// Throws engine::Failure when the arguments do not fit the operation.
void checkArguments(const Operation& op, const std::vector<std::string>& args);
}  // namespace detail

// What a registration body sees as `f`: reads fields from a file into a component, or
// collects the type's operations.
class Fields {
 public:
  // A pass that reads fields through `reader` (may be null) and collects operations into
  // `operations` (may be null).
  Fields(FieldReader* reader, std::vector<Operation>* operations)
      : reader_(reader), operations_(operations) {}

  // A designer field by the name scene files use.
  template <class V>
  void field(std::string_view name, V& value) {
    if (!reader_ || !reader_->enterMember(name)) return;
    readValue(value, nullptr);
    reader_->leaveMember();
  }
  // An enum field (or a list of them), by the names of the values 0, 1, 2, ...
  template <class V>
  void field(std::string_view name, V& value, EnumNames names) {
    if (!reader_ || !reader_->enterMember(name)) return;
    readValue(value, &names);
    reader_->leaveMember();
  }
  // A list of operation calls in the file ({"object": PATH, "component": TYPE, "operation":
  // NAME, "args": [...]}); `add` receives each call, checked and bound, e.g. to add it as a
  // button's click listener: f.calls("onClick", [&c](auto call) { c.addListener(call); }).
  void calls(std::string_view name, const std::function<void(std::function<void()>)>& add) {
    if (!reader_ || !reader_->enterMember(name)) return;
    reader_->readCalls(add);
    reader_->leaveMember();
  }
  // An operation buttons and scripts may call by name.
  template <class C, class R, class... A>
  void operation(std::string_view name, R (C::*op)(A...)) {
    if (!operations_) return;
    Operation o;
    o.name = std::string(name);
    o.args = {detail::argKind<A>()...};
    o.invoke = [op, copy = o](Component& target, const std::vector<std::string>& args) {
      detail::checkArguments(copy, args);
      auto& self = dynamic_cast<C&>(target);
      invokeWith<C, R, A...>(self, op, args, std::index_sequence_for<A...>{});
    };
    operations_->push_back(std::move(o));
  }

 private:
  template <class C, class R, class... A, size_t... I>
  static void invokeWith(C& self, R (C::*op)(A...), const std::vector<std::string>& args,
                         std::index_sequence<I...>) {
    (self.*op)(detail::argValue<A>(args[I])...);
  }

  template <class V>
  void readValue(V& value, const EnumNames* names) {
    if constexpr (std::is_enum_v<V>) {
      int i = static_cast<int>(value);
      if (names) reader_->readEnum(i, *names);
      else reader_->read(i);
      value = static_cast<V>(i);
    } else if constexpr (detail::IsVector<V>::value) {
      size_t n = reader_->beginList(0);
      value.resize(n);
      for (size_t i = 0; i < n; ++i) {
        reader_->enterElement(i);
        if constexpr (std::is_same_v<typename V::value_type, bool>) {
          bool b = value[i];
          reader_->read(b);
          value[i] = b;
        } else {
          readValue(value[i], names);
        }
        reader_->leaveMember();
      }
    } else if constexpr (detail::IsArray<V>::value) {
      size_t n = reader_->beginList(value.size());
      for (size_t i = 0; i < n && i < value.size(); ++i) {
        reader_->enterElement(i);
        readValue(value[i], names);
        reader_->leaveMember();
      }
    } else if constexpr (detail::IsRef<V>::value) {
      using T = typename detail::IsRef<V>::Target;
      if constexpr (std::is_same_v<T, GameObject>) {
        reader_->readObject(value);
      } else {
        static_assert(std::is_base_of_v<Component, T>, "references are to objects or components");
        reader_->readComponent(
            [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; },
            shortTypeName<T>(), [&value](Component* c) { value = Ref<T>(dynamic_cast<T*>(c)); });
      }
    } else if constexpr (detail::HasFields<V>) {
      reader_->beginRecord();
      value.fields(*this);
      reader_->endRecord();
    } else {
      reader_->read(value);
    }
  }

  template <class T>
  static std::string shortTypeName() {
    return demangledShortName(typeid(T).name());
  }
  static std::string demangledShortName(const char* mangled);

  FieldReader* reader_;
  std::vector<Operation>* operations_;
};

// A registered component type.
struct ComponentType {
  std::string name;
  std::type_index type{typeid(void)};
  // A fresh component of this type, not attached to anything.
  std::function<std::unique_ptr<Component>()> make;
  // Adds a fresh component of this type to an object.
  std::function<Component&(GameObject&)> add;
  // Runs the registration body on a component of this type.
  std::function<void(Fields&, Component&)> describe;
};

// Every registered component type, by name and by C++ type.
class Registry {
 public:
  static Registry& instance();
  // Adds a type; a second type under a taken name is remembered as a conflict.
  void add(ComponentType type);
  // The type registered under this name, or nullptr.
  const ComponentType* find(std::string_view name) const;
  const ComponentType* find(std::type_index type) const;
  // True when two different types were registered under this name.
  bool conflicted(std::string_view name) const;
  // The operations of a type (collected on first use).
  const std::vector<Operation>& operations(const ComponentType& type);
  // The operation of this name, or nullptr.
  const Operation* findOperation(const ComponentType& type, std::string_view name);
  // Registered names in order.
  std::vector<std::string> names() const;

 private:
  mutable std::recursive_mutex mutex_;
  std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName_;
  std::map<std::type_index, const ComponentType*> byType_;
  std::map<std::string, bool, std::less<>> conflicts_;
  std::map<const ComponentType*, std::vector<Operation>> operations_;
};

// Registers component type T under `name` with its registration body; returns true so it
// can initialise a static.
template <class T>
bool registerComponent(std::string name, void (*describe)(Fields&, T&)) {
  static_assert(std::is_base_of_v<Component, T>, "only components register fields");
  ComponentType t;
  t.name = std::move(name);
  t.type = typeid(T);
  t.make = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
  t.add = [](GameObject& o) -> Component& { return o.addComponent<T>(); };
  t.describe = [describe](Fields& f, Component& c) { describe(f, static_cast<T&>(c)); };
  Registry::instance().add(std::move(t));
  return true;
}

}  // namespace engine::scene

#define RODADUA_SCENE_CAT2(a, b) a##b
#define RODADUA_SCENE_CAT(a, b) RODADUA_SCENE_CAT2(a, b)
#define RODADUA_COMPONENT_AT(Type, Name, id)                                              \
  static void RODADUA_SCENE_CAT(rodadua_fields_, id)(::engine::scene::Fields&, Type&);    \
  [[maybe_unused]] static const bool RODADUA_SCENE_CAT(rodadua_registered_, id) =          \
      ::engine::scene::registerComponent<Type>(Name, &RODADUA_SCENE_CAT(rodadua_fields_, id)); \
  static void RODADUA_SCENE_CAT(rodadua_fields_, id)([[maybe_unused]] ::engine::scene::Fields & f, \
                                                    [[maybe_unused]] Type & c)

// Registers a component type and its designer fields; the braces that follow are the body
// (see the top of this file).
#define RODADUA_COMPONENT(Type, Name) RODADUA_COMPONENT_AT(Type, Name, __LINE__)
