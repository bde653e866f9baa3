// A tab model with a host that only keeps the left edges of its contained controls and a log of
// the events raised, so the rules can be checked without a window.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "widgets/tabstrip/tab_model.h"

namespace kes::tabstrip::test {

struct FakeStrip : TabHost, TabEvents {
    FakeStrip() : model(*this, *this) {
        model.InitNew({});
        LayOut();
    }

    // Every tab 40 pixels wide, 20 high, side by side, so presses can be aimed.
    void LayOut() {
        for (std::size_t i = 0; i < model.mutable_tabs().size(); ++i)
            model.mutable_tabs()[i].tab = {static_cast<int>(i) * 40, 0, static_cast<int>(i) * 40 + 40, 20};
    }

    void DrawAll() override {
        ++draws;
        LayOut();
    }
    void Repaint() override {}
    void ShiftControls(const std::function<double(double)>& new_left) override {
        for (double& l : lefts) l = new_left(l);
    }
    void Freeze(bool frozen) override { log.push_back(frozen ? "Freeze" : "Thaw"); }

    void BeforeTabSwitch(std::int16_t new_tab, bool& cancel) override {
        log.push_back("BeforeTabSwitch(" + std::to_string(new_tab) + ")");
        cancel = cancel_next;
    }
    void TabSwitch(std::int16_t previous) override { log.push_back("TabSwitch(" + std::to_string(previous) + ")"); }
    void AfterCompleteInit() override { log.push_back("AfterCompleteInit"); }
    void MouseScrollUp() override { log.push_back("MouseScrollUp"); }
    void MouseScrollDown() override { log.push_back("MouseScrollDown"); }
    void TabInsert(std::int32_t& position) override { log.push_back("TabInsert(" + std::to_string(position) + ")"); }
    void TabRemove(std::int32_t& index) override { log.push_back("TabRemove(" + std::to_string(index) + ")"); }

    // The events only, without the freezing.
    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        for (const std::string& e : log)
            if (e != "Freeze" && e != "Thaw" && e != "AfterCompleteInit") out.push_back(e);
        return out;
    }

    TabModel model;
    std::vector<double> lefts;
    std::vector<std::string> log;
    bool cancel_next = false;
    int draws = 0;
};

}  // namespace kes::tabstrip::test
