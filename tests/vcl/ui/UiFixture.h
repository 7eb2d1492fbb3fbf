#pragma once
// A form on the headless widget set with recording services, and helpers that build
// controls on it the way a form's code does (owned by the form, parented on it).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "vcl/Forms.h"
#include "vcl/headless/HeadlessWidgetSet.h"
#include "vcl/headless/RecordingServices.h"

namespace vcl::test {

class UiTest : public ::testing::Test {
 protected:
  ~UiTest() override {
    form.reset();
    Application().OnException = nullptr;
    Application().SetTitle("");
  }

  // A control owned by the form and placed on parent (the form by default).
  template <class T>
  T* Make(TWinControl* parent = nullptr) {
    auto* c = new T(form.get());
    c->SetParent(parent != nullptr ? parent : form.get());
    return c;
  }

  // Records the sender's name (or "?") with a tag, for checking the order of events.
  TNotifyEvent Record(std::string tag) {
    return [this, tag](TObject* sender) {
      auto* c = dynamic_cast<TComponent*>(sender);
      events.push_back(tag + ":" + (c != nullptr ? c->Name() : std::string("?")));
    };
  }

  RecordingServices services;
  std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
  std::vector<std::string> events;
};

}  // namespace vcl::test
