#pragma once

// A process-wide object kept by GlobalObjectManager.
class IGlobalObject {
  public:
    virtual ~IGlobalObject() = default;
    virtual void Active() = 0;
    virtual void Release() = 0;
};
