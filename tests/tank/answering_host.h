// The program as the tank tests need it: every alert is recorded by its number and code, and
// questions get the answer the test chose for them ("go on" unless told otherwise).
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "toolbox/host_services.h"
#include "toolbox/message_text.h"

struct ShownAlert {
    i16 alert;
    i16 code;
    friend bool operator==(const ShownAlert&, const ShownAlert&) = default;
};

class AnsweringHost : public toolbox::HostServices, public toolbox::StringListSource {
  public:
    AnsweringHost() {
        toolbox::set_host_services(this);
        toolbox::set_string_list_source(this);
    }
    ~AnsweringHost() override {
        toolbox::set_host_services(nullptr);
        toolbox::set_string_list_source(nullptr);
    }
    AnsweringHost(const AnsweringHost&) = delete;
    AnsweringHost& operator=(const AnsweringHost&) = delete;

    std::set<i16> stop_at;          // questions answered "stop"
    std::vector<ShownAlert> shown;  // every stop alert, question and note, in order
    std::vector<std::string> texts;  // the text of each stop alert and note, in order

    bool ask_user(toolbox::AlertBox, const char* text) override {
        const ShownAlert a = parse(text);
        shown.push_back(a);
        return !stop_at.contains(a.alert);
    }
    i16 show_alert(i16) override {
        shown.push_back(parse(text_));
        texts.push_back(text_);
        return 0;
    }
    void set_alert_texts(std::string_view t1, std::string_view t2, std::string_view t3,
                         std::string_view t4) override {
        text_ = std::string(t1).append(t2).append("\n").append(t3).append(t4);
    }
    const char* alert_text() const override { return text_.c_str(); }

    // Every text names its list and item: "[list.item]".
    std::optional<std::string> item(i16 list, i16 item) override {
        return "[" + std::to_string(list) + "." + std::to_string(item) + "]";
    }

  private:
    // The alert's number from its place text ("[6001.18]" is question 2018) and its code from
    // the code text ("[6100.35]"; a code without a text of its own follows "[6100.1]").
    static ShownAlert parse(std::string_view text) {
        ShownAlert a{0, 0};
        for (std::size_t at = text.find('['); at != std::string_view::npos;
             at = text.find('[', at + 1)) {
            const int list = std::stoi(std::string(text.substr(at + 1, 4)));
            const int item = std::stoi(std::string(text.substr(at + 6)));
            if (list == 6100) {
                a.code = static_cast<i16>(item);
                if (item == 1) {
                    const std::size_t number = text.find(']', at) + 1;
                    a.code = static_cast<i16>(std::stoi(std::string(text.substr(number))));
                }
            } else {
                a.alert = static_cast<i16>((list - 5999) * 1000 + item);
            }
        }
        return a;
    }

    std::string text_;
};
