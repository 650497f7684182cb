#pragma once
// The analytics back end's readiness, first cut until the analytics gateway. It starts its check
// when the platform raises InitBAAS; on the desktop there is no dependency to wait for, so the
// check has finished and crash reporting is usable. Tests set either flag.
class FirebaseInitializer {
  public:
    // The back end's dependency check has finished, whatever its result.
    static bool FinishedCheckFirebase();
    // The check succeeded: analytics and crash reporting may be used.
    static bool CheckAndFixedFirebase();

    static void SetFinishedCheckFirebase(bool finished);
    static void SetCheckAndFixedFirebase(bool usable);

    // Subscribes to the platform's InitBAAS (before the first scene); once.
    static void Subscribe();
    // The check InitBAAS starts.
    static void OnInitBAAS();
};
