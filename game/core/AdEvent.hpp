/*
 * Holds compile-time event keys, each made of the prefix AdEvent_ and the member's own name.
 * Sender and listener must use the same text, because the bus matches events by string.
 */
#pragma once
// Names of the ad events on the bus.
namespace game {

struct AdEvent {
    static constexpr const char* InsertADClosed = "AdEvent_InsertADClosed";
    static constexpr const char* RewardADLoad = "AdEvent_RewardADLoad";
    static constexpr const char* RewardADFailed = "AdEvent_RewardADFailed";
    static constexpr const char* RewardADClosed = "AdEvent_RewardADClosed";
    static constexpr const char* RewardADReward = "AdEvent_RewardADReward";
    static constexpr const char* CheckShowRewardAD = "AdEvent_CheckShowRewardAD";
    static constexpr const char* CheckShowInsertAD = "AdEvent_CheckShowInsertAD";
};

}  // namespace game
