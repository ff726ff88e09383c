#pragma once
// Head codes of the room and chat servers (requests and responses share one number space) and the
// endpoint settings of the legacy client.
#include <cstdint>
#include <string>

namespace game {

struct APIS {
    static constexpr std::int32_t CLOSE_RESPONSE = 0;
    static constexpr std::int32_t LOGIN_REQUEST = 1;
    static constexpr std::int32_t LOGIN_RESPONSE = 2;
    static constexpr std::int32_t JOIN_ROOM_REQUEST = 3;
    static constexpr std::int32_t JOIN_ROOM_RESPONSE = 4;
    static constexpr std::int32_t CREATEROOM_REQUEST = 9;
    static constexpr std::int32_t CREATEROOM_RESPONSE = 16;
    static constexpr std::int32_t STARTGAME_RESPONSE_NOTICE = 18;
    static constexpr std::int32_t OUT_ROOM_REQUEST = 19;
    static constexpr std::int32_t OUT_ROOM_RESPONSE = 20;
    static constexpr std::int32_t OFFLINE_NOTICE = 21;
    static constexpr std::int32_t head = 48;
    static constexpr std::int32_t headRESPONSE = 49;
    static constexpr std::int32_t MicInput_Request = 200;
    static constexpr std::int32_t MicInput_Response = 201;
    static constexpr std::int32_t LoginChat_Request = 202;
    static constexpr std::int32_t MessageBox_Request = 203;
    static constexpr std::int32_t MessageBox_Notice = 204;
    static constexpr std::int32_t DISSOLIVE_ROOM_REQUEST = 275;
    static constexpr std::int32_t DISSOLIVE_ROOM_RESPONSE = 276;
    static constexpr std::int32_t BACK_LOGIN_REQUEST = 4097;
    static constexpr std::int32_t BACK_LOGIN_RESPONSE = 4098;
    static constexpr std::int32_t RETURN_ONLINE_RESPONSE = 4099;
    static constexpr std::int32_t REQUEST_CURRENT_DATA = 4100;
    static constexpr std::int32_t ONLINE_NOTICE = 4369;
    static constexpr std::int32_t ZHANJI_REPOTER_REQUEST = 8193;
    static constexpr std::int32_t ZHANJI_REPORTER_REPONSE = 8194;
    static constexpr std::int32_t ZHANJI_DETAIL_REPORTER_REPONSE = 8195;
    static constexpr std::int32_t ZHANJI_SEARCH_REQUEST = 8196;
    static constexpr std::int32_t GAME_BACK_PLAY_REQUEST = 12289;
    static constexpr std::int32_t GAME_BACK_PLAY_RESPONSE = 12290;
    static constexpr std::int32_t HOST_UPDATEDRAW_RESPONSE = 65809;
    static constexpr std::int32_t RETURN_INFO_RESPONSE = 1048576;
    static constexpr std::int32_t CHUPAI_REQUEST = 1048577;
    static constexpr std::int32_t CHUPAI_RESPONSE = 1048578;
    static constexpr std::int32_t PICKCARD_RESPONSE = 1048580;
    static constexpr std::int32_t PENGPAI_REQUEST = 1048581;
    static constexpr std::int32_t PENGPAI_RESPONSE = 1048582;
    static constexpr std::int32_t GANGPAI_REQUEST = 1048583;
    static constexpr std::int32_t GANGPAI_RESPONSE = 1048584;
    static constexpr std::int32_t HUPAI_REQUEST = 1048585;
    static constexpr std::int32_t HUPAI_RESPONSE = 1048592;
    static constexpr std::int32_t OTHER_PICKCARD_RESPONSE_NOTICE = 1048596;
    static constexpr std::int32_t GAVEUP_REQUEST = 1048597;
    static constexpr std::int32_t Game_FollowBander_Notice = 1048598;
    static constexpr std::int32_t HUPAIALL_RESPONSE = 1048848;
    static constexpr std::int32_t JOIN_ROOM_NOICE = 1089540;
    static constexpr std::int32_t OTHER_GANGPAI_NOICE = 1089544;
    static constexpr std::int32_t CONTACT_INFO_RESPONSE = 1398101;
    static constexpr std::int32_t CONTACT_INFO_REQUEST = 1402470;
    static constexpr std::int32_t GAME_BROADCAST = 1406839;
    static constexpr std::int32_t TIP_MESSAGE = 1441814;
    static constexpr std::int32_t OTHER_TELE_LOGIN = 2167313;
    static constexpr std::int32_t PrepareGame_MSG_REQUEST = 3355443;
    static constexpr std::int32_t PrepareGame_MSG_RESPONSE = 4473924;
    static constexpr std::int32_t QUITE_LOGIN = 5592405;
    static constexpr std::int32_t CARD_CHANGE = 7829367;
    static constexpr std::int32_t GET_PRIZE = 8947848;
    static constexpr std::int32_t PRIZE_RESPONSE = 10066329;
    static constexpr std::int32_t ERROR_RESPONSE = 16776969;

    // Endpoint settings. Deployments set the hosts; the clients read them when they connect, so set
    // them on the calling thread before connecting. Restored to these defaults when an Engine ends.
    static inline std::string socketUrl = "127.0.0.1";  // room server host name or address
    static inline int socketPort = 10122;
    static inline std::string chatSocketUrl = "127.0.0.1";  // chat server address
    static inline int chatSocketPort = 10112;
    static inline int socket11Port = 1101;  // the minimal room-server client

    // Receive watchdog: a tick every watchdogTickMs; the connection closes after watchdogTicks ticks
    // without a packet. Tests shorten the tick.
    static inline int watchdogTickMs = 20000;
    static inline int watchdogTicks = 15;

    static void ResetSettings();
};

}  // namespace game
