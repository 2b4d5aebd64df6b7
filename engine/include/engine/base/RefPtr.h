// Owning handles for engine objects, so code that keeps a node, a record or a value beyond the
// frame holds it without hand-written retain/release pairs:
//
//   engine::RefPtr<Sprite> cursor_;               // retains on assignment, releases when dropped
//   engine::Vector<Enemy*> wave_;                 // retains each element while it is held
//
// `create()` and the frame's autorelease pool stay as they are: a freshly created object belongs
// to the pool, and a RefPtr or Vector adds one reference of its own on top. Leans only on Ref.
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

template <class T> class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    // Takes a reference of its own (the caller's stays the caller's).
    RefPtr(T* object) : object_(object) { retainHeld(); }
    RefPtr(const RefPtr& other) : object_(other.object_) { retainHeld(); }
    RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>> RefPtr(const RefPtr<U>& other)
        : object_(other.get()) {
        retainHeld();
    }
    ~RefPtr() { releaseHeld(); }

    // Takes over a reference the caller already owns (the first one of an object made with
    // `new`), instead of adding one: `auto action = RefPtr<Foo>::adopt(new Foo())`.
    static RefPtr adopt(T* object) {
        RefPtr handle;
        handle.object_ = object;
        return handle;
    }

    RefPtr& operator=(const RefPtr& other) {
        reset(other.object_);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept {
        if (this != &other) {
            releaseHeld();
            object_ = std::exchange(other.object_, nullptr);
        }
        return *this;
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    RefPtr& operator=(const RefPtr<U>& other) {
        reset(other.get());
        return *this;
    }
    RefPtr& operator=(T* object) {
        reset(object);
        return *this;
    }
    RefPtr& operator=(std::nullptr_t) {
        reset();
        return *this;
    }

    // Holds `object` instead (retained first, so resetting to the object already held is safe).
    void reset(T* object = nullptr) {
        if (object) object->retain();
        releaseHeld();
        object_ = object;
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    operator T*() const { return object_; }

private:
    void retainHeld() {
        if (object_) object_->retain();
    }
    void releaseHeld() {
        if (object_) object_->release();
    }

    T* object_ = nullptr;
};

// An ordered list of engine objects, each retained while it is in the list; never holds none.
template <class T> class Vector;

template <class T> class Vector<T*> {
public:
    using iterator = typename std::vector<T*>::const_iterator;
    using reverse_iterator = typename std::vector<T*>::const_reverse_iterator;

    Vector() = default;
    Vector(std::initializer_list<T*> objects) {
        for (T* object : objects) pushBack(object);
    }
    Vector(const Vector& other) : items_(other.items_) { retainAll(); }
    Vector(Vector&& other) noexcept : items_(std::move(other.items_)) { other.items_.clear(); }
    ~Vector() { clear(); }

    Vector& operator=(const Vector& other) {
        if (this != &other) {
            Vector copy(other);
            swap(copy);
        }
        return *this;
    }
    Vector& operator=(Vector&& other) noexcept {
        if (this != &other) {
            clear();
            items_ = std::move(other.items_);
            other.items_.clear();
        }
        return *this;
    }

    // A none is not added.
    void pushBack(T* object) {
        if (!object) return;
        object->retain();
        items_.push_back(object);
    }
    void insert(size_t index, T* object) {
        if (!object || index > items_.size()) return;
        object->retain();
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), object);
    }
    // Releases the element; an index past the end changes nothing.
    void erase(size_t index) {
        if (index >= items_.size()) return;
        T* object = items_[index];
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
        object->release();
    }
    // The first occurrence of `object`; false when it is not held.
    bool eraseObject(T* object) {
        for (size_t i = 0; i < items_.size(); ++i)
            if (items_[i] == object) {
                erase(i);
                return true;
            }
        return false;
    }
    void popBack() {
        if (!items_.empty()) erase(items_.size() - 1);
    }
    void clear() {
        // Emptied before releasing, so an element's destructor that looks at this list sees it empty.
        std::vector<T*> held;
        held.swap(items_);
        for (T* object : held) object->release();
    }
    void swap(Vector& other) noexcept { items_.swap(other.items_); }
    // Reorders the elements as std::stable_sort does; each stays held once.
    template <class Less> void stableSort(Less less) { std::stable_sort(items_.begin(), items_.end(), less); }

    // None past the end.
    T* at(size_t index) const { return index < items_.size() ? items_[index] : nullptr; }
    // Unchecked, as for std::vector.
    T* operator[](size_t index) const { return items_[index]; }
    T* front() const { return items_.empty() ? nullptr : items_.front(); }
    T* back() const { return items_.empty() ? nullptr : items_.back(); }
    bool contains(const T* object) const {
        for (T* held : items_)
            if (held == object) return true;
        return false;
    }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    iterator begin() const { return items_.begin(); }
    iterator end() const { return items_.end(); }
    reverse_iterator rbegin() const { return items_.rbegin(); }
    reverse_iterator rend() const { return items_.rend(); }

private:
    void retainAll() {
        for (T* object : items_) object->retain();
    }

    std::vector<T*> items_;
};

}  // namespace engine
