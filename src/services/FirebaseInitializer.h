#pragma once
// The analytics back end's readiness, first cut. On the desktop there is no dependency check to
// wait for: the check has finished and crash reporting is usable. Tests set either flag.
class FirebaseInitializer {
  public:
    // The back end's dependency check has finished, whatever its result.
    static bool FinishedCheckFirebase();
    // The check succeeded: analytics and crash reporting may be used.
    static bool CheckAndFixedFirebase();

    static void SetFinishedCheckFirebase(bool finished);
    static void SetCheckAndFixedFirebase(bool usable);
};
