/*
 * Carries responses from the I/O threads to scene callbacks. Deliver and NoticeDisconnect reach
 * the current handle through g_instance, which Awake sets and OnDestroy releases, and store their
 * news under lock_. FixedUpdate then empties the list, passes each response to dispatchHandle,
 * which finds the callback in kRoutes, and reports a lost connection last.
 */
#include "game/net/SocketEventHandle.hpp"

#include <utility>

#include "engine/core/Engine.hpp"
#include "engine/core/Reflection.hpp"
#include "game/core/SharedInstance.hpp"
#include "game/net/APIS.hpp"
#include "game/net/CustomSocket.hpp"

namespace game {

SHARDFALL_COMPONENT(SocketEventHandle) {}

namespace {
// I/O threads deliver while the scene may be dropping its handle.
SharedInstance<SocketEventHandle> g_instance;
const engine::StaticReset g_reset([] { g_instance.Reset(); });

using Slot = SocketEventHandle::ResponseCallBack SocketEventHandle::*;
// Pairs a head code with the callback member that receives it. A new kind of response needs a
// member in the header and a row in kRoutes; its head code must not be in the table yet, because
// the first match wins.
struct Route {
    std::int32_t headCode;
    Slot slot;
};
// backLoginNotice has no head code of its own.
constexpr Route kRoutes[] = {
    {APIS::LOGIN_RESPONSE, &SocketEventHandle::LoginCallBack},
    {APIS::JOIN_ROOM_RESPONSE, &SocketEventHandle::JoinRoomCallBack},
    {APIS::CREATEROOM_RESPONSE, &SocketEventHandle::CreateRoomCallBack},
    {APIS::STARTGAME_RESPONSE_NOTICE, &SocketEventHandle::StartGameNotice},
    {APIS::OUT_ROOM_RESPONSE, &SocketEventHandle::outRoomCallback},
    {APIS::OFFLINE_NOTICE, &SocketEventHandle::offlineNotice},
    {APIS::MicInput_Response, &SocketEventHandle::micInputNotice},
    {APIS::MessageBox_Notice, &SocketEventHandle::messageBoxNotice},
    {APIS::DISSOLIVE_ROOM_RESPONSE, &SocketEventHandle::dissoliveRoomResponse},
    {APIS::BACK_LOGIN_RESPONSE, &SocketEventHandle::RoomBackResponse},
    {APIS::RETURN_ONLINE_RESPONSE, &SocketEventHandle::returnGameResponse},
    {APIS::ONLINE_NOTICE, &SocketEventHandle::onlineNotice},
    {APIS::ZHANJI_REPORTER_REPONSE, &SocketEventHandle::zhanjiResponse},
    {APIS::ZHANJI_DETAIL_REPORTER_REPONSE, &SocketEventHandle::zhanjiDetailResponse},
    {APIS::GAME_BACK_PLAY_RESPONSE, &SocketEventHandle::gameBackPlayResponse},
    {APIS::HOST_UPDATEDRAW_RESPONSE, &SocketEventHandle::hostUpdateDrawResponse},
    {APIS::RETURN_INFO_RESPONSE, &SocketEventHandle::btnActionShow},
    {APIS::CHUPAI_RESPONSE, &SocketEventHandle::putOutCardCallBack},
    {APIS::PICKCARD_RESPONSE, &SocketEventHandle::pickCardCallBack},
    {APIS::PENGPAI_RESPONSE, &SocketEventHandle::PengCardCallBack},
    {APIS::GANGPAI_RESPONSE, &SocketEventHandle::GangCardCallBack},
    {APIS::HUPAI_RESPONSE, &SocketEventHandle::HupaiCallBack},
    {APIS::OTHER_PICKCARD_RESPONSE_NOTICE, &SocketEventHandle::otherPickCardCallBack},
    {APIS::Game_FollowBander_Notice, &SocketEventHandle::gameFollowBanderNotice},
    {APIS::HUPAIALL_RESPONSE, &SocketEventHandle::FinalGameOverCallBack},
    {APIS::JOIN_ROOM_NOICE, &SocketEventHandle::otherUserJointRoomCallBack},
    {APIS::OTHER_GANGPAI_NOICE, &SocketEventHandle::gangCardNotice},
    {APIS::CONTACT_INFO_RESPONSE, &SocketEventHandle::contactInfoResponse},
    {APIS::GAME_BROADCAST, &SocketEventHandle::gameBroadcastNotice},
    {APIS::OTHER_TELE_LOGIN, &SocketEventHandle::otherTeleLogin},
    {APIS::PrepareGame_MSG_RESPONSE, &SocketEventHandle::gameReadyNotice},
    {APIS::CARD_CHANGE, &SocketEventHandle::cardChangeNotice},
    {APIS::PRIZE_RESPONSE, &SocketEventHandle::giftResponse},
    {APIS::ERROR_RESPONSE, &SocketEventHandle::serviceErrorNotice},
};
}  // namespace

SocketEventHandle* SocketEventHandle::getInstance() {
    return g_instance.get();
}

void SocketEventHandle::Deliver(ClientResponse response) {
    // The response is moved inside the lambda, so it is handed over only if the lambda runs for a
    // handle.
    g_instance.With([&](SocketEventHandle& handle) { handle.addResponse(std::move(response)); });
}

void SocketEventHandle::NoticeDisconnect() {
    g_instance.With([](SocketEventHandle& handle) { handle.noticeDisConect(); });
}

void SocketEventHandle::addResponse(ClientResponse response) {
    std::lock_guard lock(lock_);
    // Appended at the back and taken from the front in FixedUpdate, which keeps the order of
    // arrival.
    callBackResponseList.push_back(std::move(response));
}

void SocketEventHandle::noticeDisConect() {
    std::lock_guard lock(lock_);
    // A flag and not a count: several losses before the next FixedUpdate give one notice.
    isDisconnet_ = true;
}

bool SocketEventHandle::isDisconnet() const {
    std::lock_guard lock(lock_);
    return isDisconnet_;
}

std::size_t SocketEventHandle::pendingResponses() const {
    std::lock_guard lock(lock_);
    return callBackResponseList.size();
}

void SocketEventHandle::Awake() {
    g_instance.Set(this);
}

void SocketEventHandle::OnDestroy() {
    g_instance.Release(this);
}

// Takes one response at a time and runs its callback with lock_ released. The mutex is not
// recursive, so a callback that calls addResponse or pendingResponses would otherwise deadlock,
// and I/O threads would wait for game code. A response added while a callback runs is handled in
// the same step.
void SocketEventHandle::FixedUpdate() {
    for (;;) {
        ClientResponse next;
        {
            std::lock_guard lock(lock_);
            if (callBackResponseList.empty()) break;
            next = std::move(callBackResponseList.front());
            callBackResponseList.pop_front();
        }
        dispatchHandle(next);
    }
    bool lost = false;
    {
        std::lock_guard lock(lock_);
        // Read and cleared under one lock, so a loss reported after this point is kept for the
        // next step. It comes after the loop so that responses already queued reach the game
        // before the notice. The flag is cleared even when disConnetNotice is not set.
        lost = std::exchange(isDisconnet_, false);
    }
    if (lost && disConnetNotice) disConnetNotice();
}

void SocketEventHandle::dispatchHandle(const ClientResponse& response) {
    // Acted on here and not passed to a callback: the server's close response closes the shared
    // CustomSocket.
    if (response.headCode == APIS::CLOSE_RESPONSE) {
        CustomSocket::getInstance().closeSocket();
        return;
    }
    // A linear search over the table. A head code without a row falls out of the loop and is
    // ignored.
    for (const auto& route : kRoutes) {
        if (route.headCode != response.headCode) continue;
        // An unset callback drops the response; it is not kept for a callback assigned later.
        if (auto& cb = this->*route.slot) cb(response);
        return;
    }
}

}  // namespace game
