#pragma once
// Every handler of the scene director implements this.
class IHandlerBase {
  public:
    virtual ~IHandlerBase() = default;
    virtual void DoDataExchange() = 0;
};
