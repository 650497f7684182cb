#pragma once
// The second analytics service, first cut: its start is recorded, nothing is sent.
class GameAnalytics {
  public:
    static void Initialize();
};
