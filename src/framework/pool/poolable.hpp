#pragma once
// A component of a pooled object that wants to hear when the object is handed out or taken back.

namespace Vantor::Core::Pool {

class IPoolable {
  public:
    // The object is being taken back; it is still active.
    virtual void OnPooled() = 0;
    // The object has just been handed out and switched on.
    virtual void OnSpawned() = 0;

  protected:
    ~IPoolable() = default;
};

}  // namespace Vantor::Core::Pool
