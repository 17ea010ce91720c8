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
template <class Owner, class T, T (Owner::*Get)() const, void (Owner::*Set)(T) = nullptr>
class Property {
public:
    explicit Property(Owner *owner) : owner_(owner) {}
    Property(const Property &) = delete;
    Property &operator=(const Property &other) { return *this = static_cast<T>(other); }

    operator T() const { return (owner_->*Get)(); }
    T operator()() const { return (owner_->*Get)(); }

    Property &operator=(T value)
        requires(Set != nullptr)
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
template <class Owner, class T, T (Owner::*Get)() const, void (Owner::*Set)(const T &) = nullptr>
class RefProperty {
public:
    explicit RefProperty(Owner *owner) : owner_(owner) {}
    RefProperty(const RefProperty &) = delete;
    RefProperty &operator=(const RefProperty &other) { return *this = static_cast<T>(other); }

    operator T() const { return (owner_->*Get)(); }
    T operator()() const { return (owner_->*Get)(); }

    RefProperty &operator=(const T &value)
        requires(Set != nullptr)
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
