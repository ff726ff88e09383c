#pragma once
// Template settings for a list of plain records: one list per record field, read side by side
// ("EffectList.SlotName": ["a", "b"], "EffectList.StartEvent": [...]). Entry i of each list fills
// record i; a shorter list leaves the later records' field at its default.
#include <string>
#include <vector>

#include "engine/core/Reflection.hpp"

namespace game {

template <class T, class Rec, class M>
void RecordListField(engine::TypeInfo& info, std::string name, std::vector<Rec> T::*list, M Rec::*field) {
    engine::FieldInfo f;
    f.name = std::move(name);
    f.type = engine::detail::TypeOf<std::vector<M>>();
    f.set = [list, field](engine::Component& c, const engine::FieldValue& v, const engine::RefResolver* r) {
        std::vector<M> values;
        engine::detail::Assign(values, v, r);
        auto& records = static_cast<T&>(c).*list;
        if (records.size() < values.size()) records.resize(values.size());
        for (std::size_t i = 0; i < values.size(); ++i) records[i].*field = values[i];
    };
    f.get = [list, field](const engine::Component& c) {
        std::vector<M> values;
        for (const auto& rec : static_cast<const T&>(c).*list) values.push_back(rec.*field);
        return engine::detail::Read(values);
    };
    f.copy = [list](const engine::Component& from, engine::Component& to) {
        static_cast<T&>(to).*list = static_cast<const T&>(from).*list;
    };
    info.fields.push_back(std::move(f));
}

}  // namespace game
