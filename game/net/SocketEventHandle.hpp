#pragma once
// Hands responses of the legacy clients to game code on the main thread: the I/O threads append to
// a locked list, and every physics step drains it in arrival order into one callback per kind.
#include <deque>
#include <functional>
#include <mutex>

#include "engine/core/Component.hpp"
#include "game/net/ClientResponse.hpp"

namespace game {

class SocketEventHandle : public engine::Component {
  public:
    using ResponseCallBack = std::function<void(const ClientResponse&)>;

    // The handle of the current scene (main thread), or nullptr.
    static SocketEventHandle* getInstance();
    // Any thread: passes a response / a lost connection to the current handle; dropped when the
    // scene has none.
    static void Deliver(ClientResponse response);
    static void NoticeDisconnect();

    void addResponse(ClientResponse response);
    void noticeDisConect();
    void dispatchHandle(const ClientResponse& response);
    bool isDisconnet() const;
    std::size_t pendingResponses() const;

    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;

    std::function<void()> disConnetNotice;
    ResponseCallBack LoginCallBack, CreateRoomCallBack, JoinRoomCallBack, StartGameNotice, pickCardCallBack,
        otherPickCardCallBack, putOutCardCallBack, otherUserJointRoomCallBack, PengCardCallBack,
        GangCardCallBack, HupaiCallBack, FinalGameOverCallBack, gangCardNotice, btnActionShow,
        outRoomCallback, dissoliveRoomResponse, gameReadyNotice, micInputNotice, messageBoxNotice,
        serviceErrorNotice, backLoginNotice, RoomBackResponse, cardChangeNotice, offlineNotice, onlineNotice,
        giftResponse, returnGameResponse, gameFollowBanderNotice, gameBroadcastNotice, contactInfoResponse,
        hostUpdateDrawResponse, zhanjiResponse, zhanjiDetailResponse, gameBackPlayResponse, otherTeleLogin;

  private:
    mutable std::mutex lock_;
    std::deque<ClientResponse> callBackResponseList;
    bool isDisconnet_ = false;
};

}  // namespace game
