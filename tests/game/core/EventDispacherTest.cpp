/*
 * Exercises the string-keyed event bus from registration through each kind of send to removal and
 * destruction. The fixture hands out the one shared bus and a `heard` list. Handlers append to
 * that list when they run, so comparing it after a send shows who ran and in what order. A send's
 * result converts to bool, which tells a completed dispatch from one that stopped early. The name
 * "E" is used by several tests, so each counts on starting with no listeners left under it.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "game/core/EventDispacher.hpp"
#include "game/core/EventSender.hpp"
#include "game/core/GameEvent.hpp"
#include "support/EngineTest.hpp"

using namespace game;

namespace {

class EventBus : public EngineTest {
  protected:
    EventDispacher& bus() { return EventDispacher::GetInstance(); }
    // Handlers made by Plain write here through the fixture pointer, so they must not run once the
    // fixture is gone.
    std::vector<std::string> heard;

    // The tag is captured by value because the parameter ends with this call while the handler
    // lives on in the bus.
    std::shared_ptr<GameHandler> Plain(std::string tag) {
        return std::make_shared<GameHandler>([this, tag] { heard.push_back(tag); });
    }
};

// What each handler kind hears from each send, with fixed arguments "f"/1/0.5 and payload "p"/7/2.5.
TEST_F(EventBus, DispatchTableOfHandlerKindsAndSends) {
    // `make` builds a handler that writes to the vector it is given. The four lists hold what it
    // should write for a plain, int, float and string send, in that order. An empty list means the
    // handler stays silent, which still counts as a successful send.
    struct Case {
        const char* name;
        std::function<std::shared_ptr<GameHandler>(std::vector<std::string>&)> make;
        std::vector<std::string> onSend, onInt, onFloat, onString;
    };
    // Joins numbers with commas, so {1, 7} becomes "1,7" and an empty list gives an empty string.
    auto join = [](auto& list) {
        std::string s;
        for (auto& e : list) {
            if (!s.empty()) s += ',';
            s += std::to_string(e);
        }
        return s;
    };
    const std::vector<Case> cases = {
        {"plain",
         [](auto& out) { return std::make_shared<GameHandler>([&out] { out.push_back("()"); }); },
         {"()"},
         {"()"},
         {"()"},
         {"()"}},
        {"int one-value",
         [](auto& out) {
             // A one-value handler answers just the send of its own type; the plain send has no
             // value to give it and passes it by without an error.
             return std::make_shared<GameHandler>(
                 ActionIntPar([&out](int v) { out.push_back("i" + std::to_string(v)); }));
         },
         {},
         {"i7"},
         {},
         {}},
        {"float one-value",
         [](auto& out) {
             // The callback takes two floats. The payload 2.5 arrives as the first and the second
             // reads 0; std::to_string prints six decimals, hence "f2.500000/0.000000".
             return std::make_shared<GameHandler>(
                 0.0f, ActionFloatPar([&out](float v, float any) {
                     out.push_back("f" + std::to_string(v) + "/" + std::to_string(any));
                 }));
         },
         {},
         {},
         {"f2.500000/0.000000"},
         {}},
        {"string one-value",
         [](auto& out) {
             return std::make_shared<GameHandler>(
                 ActionStringPar([&out](const std::string& v) { out.push_back("s" + v); }));
         },
         {},
         {},
         {},
         {"sp"}},
        {"stored-value wrapper",
         [](auto& out) {
             // The 3 is stored at construction and handed over on a plain send. Even the int send
             // with payload 7 does not reach this handler, so a stored value is not a fallback for
             // a payload.
             return std::make_shared<GameHandler>(
                 ActionWithOnePar([&out](int v) { out.push_back("w" + std::to_string(v)); }, 3));
         },
         {"w3"},
         {},
         {},
         {}},
        {"string list",
         [](auto& out) {
             // List handlers answer all four sends. The send of the matching type gives the
             // callback the sender and the stored list with the payload appended; the others give
             // a null sender and the stored list alone.
             return std::make_shared<GameHandler>(
                 GameHandler::StringListAction([&out](engine::Object* s, std::vector<std::string>& l) {
                     std::string joined;
                     for (auto& e : l) joined += e;
                     out.push_back((s ? "S:" : "null:") + joined);
                 }),
                 std::vector<std::string>{"f"});
         },
         {"null:f"},
         {"null:f"},
         {"null:f"},
         {"S:fp"}},
        {"int list",
         [join](auto& out) {
             // The order of sends matters here: the int send shows "1,7", and the float send after
             // it shows "1" again, so an appended payload does not stay in the stored list.
             return std::make_shared<GameHandler>(
                 GameHandler::IntListAction([&out, join](engine::Object* s, std::vector<int>& l) {
                     out.push_back(std::string(s ? "S:" : "null:").append(join(l)));
                 }),
                 std::vector<int>{1});
         },
         {"null:1"},
         {"S:1,7"},
         {"null:1"},
         {"null:1"}},
        {"float list",
         [](auto& out) {
             return std::make_shared<GameHandler>(
                 GameHandler::FloatListAction([&out](engine::Object* s, std::vector<float>& l) {
                     out.push_back((s ? "S:" : "null:") + std::to_string(l.size()) + "@" +
                                   std::to_string(l.back()));
                 }),
                 std::vector<float>{0.5f});
         },
         {"null:1@0.500000"},
         {"null:1@0.500000"},
         {"S:2@2.500000"},
         {"null:1@0.500000"}},
    };
    auto& sender = engine::GameObject::Create("sender");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> out;
        // The handler keeps a reference to `out` and stays registered after this iteration. A key
        // built from the case name keeps later cases from sending to it.
        const std::string key = std::string("E_") + c.name;
        bus().addListener(key, c.make(out));
        // Clearing first makes each comparison cover one send. The result must be true even when
        // the handler hears nothing.
        auto expectAfter = [&](auto send, const std::vector<std::string>& want) {
            out.clear();
            EXPECT_TRUE(send());
            EXPECT_EQ(out, want);
        };
        expectAfter([&] { return bus().send(key); }, c.onSend);
        expectAfter([&] { return bus().sendWithIntPar(key, &sender, {7}); }, c.onInt);
        expectAfter([&] { return bus().sendWithFloatPar(key, &sender, {2.5f}); }, c.onFloat);
        expectAfter([&] { return bus().sendWithStringPar(key, &sender, {"p"}); }, c.onString);
    }
}

// One handler may be listed several times under a name; the bus keeps the entries apart and calls
// it once for each.
TEST_F(EventBus, ListenersRunInRegistrationOrderAndDuplicatesRunPerEntry) {
    auto a = Plain("a"), b = Plain("b");
    bus().addListener(GameEvent::FlushCombo, a);
    bus().addListener(GameEvent::FlushCombo, b);
    bus().addListener(GameEvent::FlushCombo, a);
    bus().send(GameEvent::FlushCombo);
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b", "a"}));
    bus().send("GE_flushcombo");  // names are case-sensitive
    // `heard` was not cleared, so a size still at three proves that the differently cased name
    // reached nobody.
    EXPECT_EQ(heard.size(), 3u);
}

// Adjacent entries matter because erasing while stepping forward can skip the one that slides into
// the gap. From a,a,b,a,c,b,a the removal leaves b,c,b, with the duplicates of b and the order
// intact.
TEST_F(EventBus, RemoveListenerTakesOutEveryEntryOfThatHandlerOnly) {
    auto a = Plain("a"), b = Plain("b"), c = Plain("c");
    // a at the first, adjacent, middle and last positions.
    for (auto& h : {a, a, b, a, c, b, a}) bus().addListener("E", h);
    // Handlers are matched by address, so the shared pointer has to stay alive until its removal
    // is done.
    bus().removeListener("E", a.get());
    bus().send("E");
    EXPECT_EQ(heard, (std::vector<std::string>{"b", "c", "b"}));

    // Removing under an unknown name must neither fail nor create a list as a side effect.
    bus().removeListener("never registered", a.get());
    EXPECT_FALSE(bus().HasList("never registered"));
    bus().removeListener("E", b.get());
    bus().removeListener("E", c.get());
    EXPECT_TRUE(bus().HasList("E"));  // an emptied list stays
}

TEST_F(EventBus, ClearWithdrawsUnderItsNameOnlyWhenNamed) {
    auto named = Plain("named"), unnamed = Plain("unnamed");
    // addListener does not fill in the name. Without this assignment clear() could not tell which
    // list to leave.
    named->eventName = "E";
    bus().addListener("E", named);
    bus().addListener("E", unnamed);
    unnamed->clear();  // no name: the bus keeps the (now empty) entry
    EXPECT_EQ(bus().Listeners("E").size(), 2u);
    named->clear();
    EXPECT_EQ(bus().Listeners("E").size(), 1u);
    // The entry still listed is the cleared unnamed handler, so this send does call into it and
    // shows that it has become inert.
    bus().send("E");
    EXPECT_TRUE(heard.empty());  // a cleared handler does nothing
}

// The exception does not escape from send. Its text goes into the result and the log, listeners
// after the thrower are skipped, and what earlier ones did is not undone.
TEST_F(EventBus, FailingListenerStopsTheDispatchAndReportsToTheSender) {
    bus().addListener("E", Plain("first"));
    bus().addListener("E", std::make_shared<GameHandler>([] { throw std::runtime_error("boom"); }));
    bus().addListener("E", Plain("after"));
    SendResult r = bus().send("E");
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("boom"), std::string::npos);
    EXPECT_EQ(heard, (std::vector<std::string>{"first"}));
    EXPECT_TRUE(log_.Contains("boom"));
}

// With no value in the payload, the handler fails before its callback runs, so neither "int" nor
// "after" is heard.
TEST_F(EventBus, EmptyPayloadToAOneValueListenerIsAFailingListener) {
    bus().addListener(GameEvent::PopPointNum,
                      std::make_shared<GameHandler>(ActionIntPar([this](int) { heard.push_back("int"); })));
    bus().addListener(GameEvent::PopPointNum, Plain("after"));
    EXPECT_FALSE(bus().sendWithIntPar(GameEvent::PopPointNum, nullptr, {}));
    EXPECT_TRUE(heard.empty());
}

TEST_F(EventBus, ChangingTheEventsOwnListDuringDispatchEndsItWithAnError) {
    auto late = Plain("late");
    // The callback itself runs to its end, including both registrations; the dispatch stops
    // afterwards, before "next" is called.
    bus().addListener("E", std::make_shared<GameHandler>([&] {
                          heard.push_back("adder");
                          bus().addListener("E", late);
                          bus().addListener("Other", late);  // harmless on its own
                      }));
    bus().addListener("E", Plain("next"));
    SendResult r = bus().send("E");
    EXPECT_FALSE(r);
    EXPECT_EQ(heard, (std::vector<std::string>{"adder"}));

    // Changing another event's list does not stop this one.
    heard.clear();
    auto other = Plain("o");
    // The first dispatch left `late` registered under "Other", so this removal really changes a
    // list while "F" is being dispatched.
    bus().addListener("F", std::make_shared<GameHandler>([&] { bus().removeListener("Other", late.get()); }));
    bus().addListener("F", other);
    EXPECT_TRUE(bus().send("F"));
    EXPECT_EQ(heard, (std::vector<std::string>{"o"}));
}

TEST_F(EventBus, HandlerRemovingItselfIsSafeAndReported) {
    std::shared_ptr<GameHandler> self;
    // Captures `self` by reference, since the pointer is still empty while the handler is being
    // built.
    self = std::make_shared<GameHandler>([&] {
        heard.push_back("self");
        self->eventName = "E";
        self->clear();
        self.reset();  // the bus keeps it alive through its own call
    });
    bus().addListener("E", self);
    bus().addListener("E", Plain("next"));
    // Self-removal changes the list being dispatched, so the send reports failure and skips
    // "next". The second send finds "next" alone and succeeds.
    EXPECT_FALSE(bus().send("E"));
    EXPECT_EQ(heard, (std::vector<std::string>{"self"}));
    heard.clear();
    EXPECT_TRUE(bus().send("E"));
    EXPECT_EQ(heard, (std::vector<std::string>{"next"}));
}

// Registers on Awake a handler that holds a raw pointer to the component, so the registration must
// not outlive it.
struct Listener : engine::Component {
    int calls = 0;
    void Awake() override {
        auto h = std::make_shared<GameHandler>([this] { ++calls; });
        // Ties the handler to the component's lifetime. This link is what lets the bus drop the
        // entry when the component is destroyed.
        h->SetOwner(*this);
        EventDispacher::GetInstance().addListener("E", h);
    }
};

TEST_F(EventBus, ListenerOfADestroyedComponentIsWithdrawn) {
    auto& o = engine::GameObject::Create("listener");
    auto& l = o.AddComponent<Listener>();
    bus().send("E");
    EXPECT_EQ(l.calls, 1);
    engine::Destroy(&o);
    // The frame lets the destruction finish. From here `o` and `l` refer to dead objects and must
    // not be used.
    Frames(1);
    EXPECT_TRUE(bus().send("E"));  // would call into freed memory (ASan) if still listed
    EXPECT_TRUE(bus().Listeners("E").empty());
}

TEST_F(EventBus, EventSenderSendsItsNamedEvent) {
    bus().addListener(GameEvent::clickUseEnergy, Plain("used"));
    auto& s = engine::GameObject::Create("button").AddComponent<EventSender>();
    s.eventName = GameEvent::clickUseEnergy;
    s.Send();
    EXPECT_EQ(heard, (std::vector<std::string>{"used"}));
}

// Having no listeners counts as success: nothing is logged and no empty list is created for the
// name.
TEST_F(EventBus, SendingAnUnregisteredEventDoesNothing) {
    EXPECT_TRUE(bus().send("nobody"));
    EXPECT_FALSE(bus().HasList("nobody"));
    EXPECT_TRUE(log_.lines().empty());
}

}  // namespace
