#pragma once

#include <type_traits>
#include <utility>

// A property is a member object that stands for a getter and a setter of its owner, so that code
// can say `Panel1->Left = 8;` and `int w = Image1->Width;` and still run the owner's logic on
// every read and write. It holds only a pointer back to its owner, which constructs it with
// `this`; owners of properties are never copied or moved, so that pointer stays right.
//
//     Property<&TControl::GetLeft, &TControl::SetLeft> Left{this};
//     Property<&TBitmap::GetCanvas> Canvas{this};      // read-only
//
// The owner's class and the value's type come from the getter, which may be const or not (a getter
// that makes what it returns on first use need not be const, nor its member mutable). The setter
// takes the value, by value or by const reference. A property whose value is a pointer forwards
// `->`, so that `Image1->Canvas->Brush->Color = clWhite;` walks through three getters.
//
// A left-out setter is a plain nullptr of type std::nullptr_t, told apart by its type: comparing
// a member pointer with null is not a constant expression under every compiler option (g++ with
// -fsanitize=undefined refuses it).
namespace tw::property {

template <auto Get>
struct Getter;
template <class O, class T, T (O::*Get)() const>
struct Getter<Get> {
    using Owner = O;
    using Value = T;
};
template <class O, class T, T (O::*Get)()>
struct Getter<Get> {
    using Owner = O;
    using Value = T;
};

template <auto Get>
struct IndexedGetter;
template <class O, class T, T (O::*Get)(int) const>
struct IndexedGetter<Get> {
    using Owner = O;
    using Value = T;
};
template <class O, class T, T (O::*Get)(int)>
struct IndexedGetter<Get> {
    using Owner = O;
    using Value = T;
};

// The parameter a setter of Owner takes for a value of type T: T itself or const T &.
template <class Owner, class T, auto Set>
struct Setter {
    static constexpr bool ByValue = std::is_same_v<decltype(Set), void (Owner::*)(T)>;
    static constexpr bool ByReference = std::is_same_v<decltype(Set), void (Owner::*)(const T &)>;
    static_assert(ByValue || ByReference, "the setter takes the value: void (Owner::*)(T) or void (Owner::*)(const T &)");
    using Parameter = std::conditional_t<ByValue, T, const T &>;
};
template <class Owner, class T>
struct Setter<Owner, T, nullptr> {
    using Parameter = T; // read-only: no assignment is offered
};

} // namespace tw::property

template <auto Get, auto Set = nullptr>
class Property {
    using Owner = typename tw::property::Getter<Get>::Owner;
    using T = typename tw::property::Getter<Get>::Value;
    static constexpr bool ReadOnly = std::is_null_pointer_v<decltype(Set)>;

public:
    explicit Property(Owner *owner) : owner_(owner) {}
    Property(const Property &) = delete;
    Property &operator=(const Property &other) { return *this = static_cast<T>(other); }

    operator T() const { return (owner_->*Get)(); }
    T operator()() const { return (owner_->*Get)(); }

    Property &operator=(typename tw::property::Setter<Owner, T, Set>::Parameter value)
        requires(!ReadOnly)
    {
        (owner_->*Set)(std::move(value));
        return *this;
    }

    auto operator->() const
        requires std::is_pointer_v<T>
    {
        return (owner_->*Get)();
    }

    template <class U>
    friend bool operator==(const Property &p, const U &v) { return static_cast<T>(p) == v; }

private:
    Owner *owner_;
};

// An indexed read-only property: `ComboBox1->Items->Strings[i]`.
template <auto Get>
class IndexedProperty {
    using Owner = typename tw::property::IndexedGetter<Get>::Owner;
    using T = typename tw::property::IndexedGetter<Get>::Value;

public:
    explicit IndexedProperty(Owner *owner) : owner_(owner) {}
    IndexedProperty(const IndexedProperty &) = delete;
    IndexedProperty &operator=(const IndexedProperty &) = delete;

    T operator[](int index) const { return (owner_->*Get)(index); }

private:
    Owner *owner_;
};
