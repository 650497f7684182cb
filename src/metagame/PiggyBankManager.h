#pragma once
// The piggy bank, first cut: it stays locked, so no clear stages coins and no piggy popup is due
// unless a caller reserves one. The bank's own work replaces it.
#include <string>

class PiggyBankManager {
  public:
    enum class STATE { LOCK = 0, OPENED = 1, UNLOCK = 2 };

    static STATE State();
    // A piggy-bank popup is due after the clear popup.
    static inline bool HasReservedPiggyPopup = false;

    // Coins banked.
    static int TotalCount();
    // Coins staged by the last clear.
    static int CollectCount();
    // The staged coins join the bank and the stage empties.
    static void IncreaseCollectCount();

    // For tests and the bank's first users: the banked and staged coins.
    static void SetCounts(int total, int collect);

  private:
    static inline int totalCount = 0;
    static inline int collectCount = 0;
};
