#pragma once
// The room-server request kinds. Each sets its head code and content at construction; the JSON
// bodies are composed by the callers.
#include <string>

#include "game/net/ClientRequest.hpp"

namespace game {

class LoginRequest : public ClientRequest {
  public:
    LoginRequest() = default;  // sends head code 0 with no content
    explicit LoginRequest(std::string data);
};

class JoinRoomRequest : public ClientRequest {
  public:
    explicit JoinRoomRequest(std::string sendMsg);
};

class CreateRoomRequest : public ClientRequest {
  public:
    explicit CreateRoomRequest(std::string sendMsg);
};

class OutRoomRequest : public ClientRequest {
  public:
    explicit OutRoomRequest(std::string sendMsg);
};

class HeadRequest : public ClientRequest {
  public:
    HeadRequest();
};

class MessageBoxRequest : public ClientRequest {
  public:
    MessageBoxRequest(int codeIndex, int uuid);
};

class DissoliveRoomRequest : public ClientRequest {
  public:
    explicit DissoliveRoomRequest(std::string msg);
};

class CurrentStatusRequest : public ClientRequest {
  public:
    CurrentStatusRequest();
};

class ZhanjiRequest : public ClientRequest {
  public:
    explicit ZhanjiRequest(std::string Msg);
};

class GameBackPlayRequest : public ClientRequest {
  public:
    explicit GameBackPlayRequest(std::string id);
};

class HupaiRequest : public ClientRequest {
  public:
    explicit HupaiRequest(std::string sendMsg);
};

class GaveUpRequest : public ClientRequest {
  public:
    GaveUpRequest();
};

class GetContactInfoRequest : public ClientRequest {
  public:
    GetContactInfoRequest();
};

class GameReadyRequest : public ClientRequest {
  public:
    GameReadyRequest();
};

class GetGiftRequest : public ClientRequest {
  public:
    explicit GetGiftRequest(std::string msg);
};

// What these three carry was never settled: they go out as head code 0 with no content.
class GangCardRequest : public ClientRequest {
  public:
    GangCardRequest(int cardPoint, int gangType);
};

class PengCardRequest : public ClientRequest {};

class PutOutCardRequest : public ClientRequest {};

}  // namespace game
