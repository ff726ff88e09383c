/*
 * Fills in the head code and content of the room-server requests; nothing is encoded until ToBytes
 * runs on the finished object. The constructors here go through Set, except GangCardRequest, which
 * ignores its arguments and keeps the base defaults.
 */
#include "game/net/ClientRequests.hpp"

#include <utility>

#include "game/net/APIS.hpp"

namespace game {

namespace {
// Does not check the content size; ToBytes refuses content that is too long when the request is
// sent.
void Set(ClientRequest& r, std::int32_t code, std::string content) {
    r.headCode = code;
    r.messageContent = std::move(content);
}
}  // namespace

LoginRequest::LoginRequest(std::string data) {
    Set(*this, APIS::LOGIN_REQUEST, std::move(data));
}
JoinRoomRequest::JoinRoomRequest(std::string sendMsg) {
    Set(*this, APIS::JOIN_ROOM_REQUEST, std::move(sendMsg));
}
CreateRoomRequest::CreateRoomRequest(std::string sendMsg) {
    Set(*this, APIS::CREATEROOM_REQUEST, std::move(sendMsg));
}
OutRoomRequest::OutRoomRequest(std::string sendMsg) {
    Set(*this, APIS::OUT_ROOM_REQUEST, std::move(sendMsg));
}
// With no content the packet is 9 bytes. CustomSocket encodes it once at construction and reuses
// those bytes in sendHeadData.
HeadRequest::HeadRequest() {
    Set(*this, APIS::head, "");
}
MessageBoxRequest::MessageBoxRequest(int codeIndex, int uuid) {
    // Both numbers travel as decimal text joined by a bar: codeIndex 3 and uuid 1005 give
    // "3|1005".
    Set(*this, APIS::MessageBox_Request, std::to_string(codeIndex) + "|" + std::to_string(uuid));
}
DissoliveRoomRequest::DissoliveRoomRequest(std::string msg) {
    Set(*this, APIS::DISSOLIVE_ROOM_REQUEST, std::move(msg));
}
CurrentStatusRequest::CurrentStatusRequest() {
    Set(*this, APIS::REQUEST_CURRENT_DATA, "dd");
}
ZhanjiRequest::ZhanjiRequest(std::string Msg) {
    Set(*this, APIS::ZHANJI_REPOTER_REQUEST, std::move(Msg));
}
GameBackPlayRequest::GameBackPlayRequest(std::string id) {
    Set(*this, APIS::GAME_BACK_PLAY_REQUEST, std::move(id));
}
HupaiRequest::HupaiRequest(std::string sendMsg) {
    Set(*this, APIS::HUPAI_REQUEST, std::move(sendMsg));
}
GaveUpRequest::GaveUpRequest() {
    Set(*this, APIS::GAVEUP_REQUEST, "gaveup");
}
GetContactInfoRequest::GetContactInfoRequest() {
    Set(*this, APIS::CONTACT_INFO_REQUEST, "");
}
GameReadyRequest::GameReadyRequest() {
    Set(*this, APIS::PrepareGame_MSG_REQUEST, "ss");
}
GetGiftRequest::GetGiftRequest(std::string msg) {
    Set(*this, APIS::GET_PRIZE, std::move(msg));
}
GangCardRequest::GangCardRequest(int /*cardPoint*/, int /*gangType*/) {}

}  // namespace game
