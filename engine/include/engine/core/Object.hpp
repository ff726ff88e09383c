#pragma once
// Base of everything that lives in a scene (objects and components): a name and a lifetime token
// that weak Ref<T> handles watch, so a handle reads as empty once its target is gone.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint64_t InstanceId() const { return id_; }
    // True from the Destroy call until the object is really freed at the end of the frame.
    bool IsDestroyPending() const { return destroyPending_; }

    const std::shared_ptr<Object*>& LifeToken() const { return token_; }

  private:
    friend class Engine;
    std::shared_ptr<Object*> token_;
    std::uint64_t id_;
    bool destroyPending_ = false;
};

}  // namespace engine
