#pragma once
// What both HTTP back ends keep of the caller of a transfer: the request, its completion callback,
// and the owner whose going cancels it.
#include <memory>
#include <utility>

#include "engine/net/HttpClient.hpp"

namespace engine::net {

struct TransferCaller {
    std::weak_ptr<HttpRequest> handle;
    std::shared_ptr<HttpRequest> kept;  // requests with a completion callback
    HttpClient::Done done;
    std::weak_ptr<const void> owner;
    bool hasOwner = false;

    void Bind(const std::shared_ptr<HttpRequest>& request, HttpClient::Done onDone,
              std::weak_ptr<const void> by) {
        handle = request;
        if (!onDone) return;
        kept = request;
        done = std::move(onDone);
        const std::weak_ptr<const void> none;
        hasOwner = by.owner_before(none) || none.owner_before(by);  // one was given
        owner = std::move(by);
    }

    // Nobody will read the answer: the handle was dropped, or its owner has gone.
    bool Abandoned() const { return handle.expired() || (hasOwner && owner.expired()); }
};

}  // namespace engine::net
