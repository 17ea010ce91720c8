#pragma once

#include <type_traits>
#include <utility>

// A property is a member object that stands for a getter and a setter of its owner, so that code
// can say `Panel1->Left = 8;` and `int w = Image1->Width;` and still run the owner's logic on
// every read and write. It holds only a pointer back to its owner, which constructs it with
// `this`; owners of properties are never copied or moved, so that pointer stays right.
//
// Read-only properties leave the setter out. A property whose value is a pointer forwards `->`,
// so that `Image1->Canvas->Brush->Color = clWhite;` walks through three getters.
//
// A left-out setter is a plain nullptr of type std::nullptr_t, told apart by its type: comparing
// a member pointer with null is not a constant expression under every compiler option (g++ with
// -fsanitize=undefined refuses it).
template <class Owner, class T, T (Owner::*Get)() const, auto Set = nullptr>
class Property {
    static_assert(std::is_null_pointer_v<decltype(Set)> || std::is_same_v<decltype(Set), void (Owner::*)(T)>,
                  "the setter takes the value: void (Owner::*)(T)");

public:
    explicit Property(Owner *owner) : owner_(owner) {}
    Property(const Property &) = delete;
    Property &operator=(const Property &other) { return *this = static_cast<T>(other); }

    operator T() const { return (owner_->*Get)(); }
    T operator()() const { return (owner_->*Get)(); }

    Property &operator=(T value)
        requires(!std::is_null_pointer_v<decltype(Set)>)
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

// A property whose setter takes its value by const reference (strings, sets), to spare a copy.
template <class Owner, class T, T (Owner::*Get)() const, auto Set = nullptr>
class RefProperty {
    static_assert(std::is_null_pointer_v<decltype(Set)> || std::is_same_v<decltype(Set), void (Owner::*)(const T &)>,
                  "the setter takes the value by const reference: void (Owner::*)(const T &)");

public:
    explicit RefProperty(Owner *owner) : owner_(owner) {}
    RefProperty(const RefProperty &) = delete;
    RefProperty &operator=(const RefProperty &other) { return *this = static_cast<T>(other); }

    operator T() const { return (owner_->*Get)(); }
    T operator()() const { return (owner_->*Get)(); }

    RefProperty &operator=(const T &value)
        requires(!std::is_null_pointer_v<decltype(Set)>)
    {
        (owner_->*Set)(value);
        return *this;
    }

    template <class U>
    friend bool operator==(const RefProperty &p, const U &v) { return static_cast<T>(p) == v; }

private:
    Owner *owner_;
};

// An indexed read-only property: `ComboBox1->Items->Strings[i]`.
template <class Owner, class T, T (Owner::*Get)(int) const>
class IndexedProperty {
public:
    explicit IndexedProperty(Owner *owner) : owner_(owner) {}
    IndexedProperty(const IndexedProperty &) = delete;
    IndexedProperty &operator=(const IndexedProperty &) = delete;

    T operator[](int index) const { return (owner_->*Get)(index); }

private:
    Owner *owner_;
};
