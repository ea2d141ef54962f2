#pragma once
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Tessel {

// Provides a list of templates.
class QueueProvider : public engine::Behaviour {
 public:
  using TemplateList = std::vector<engine::Ref<engine::GameObject>>;
  // A new, empty list on every call.
  virtual std::shared_ptr<TemplateList> GetTemplates() { return std::make_shared<TemplateList>(); }
  template <class V>
  void Fields(V&) {}
};

}  // namespace Tessel

namespace quorvel {

// The game's provider: the list set in the editor, itself (not a copy).
class AdditionnalQueueProvider : public Tessel::QueueProvider {
 public:
  TemplateList AddTemplateList;
  template <class V>
  void Fields(V& v) {
    v("addTemplateList", AddTemplateList);
  }
  // The list itself, not a copy: changes through the answer change the provider's list.
  std::shared_ptr<TemplateList> GetTemplates() override {
    return std::shared_ptr<TemplateList>(std::shared_ptr<void>(), &AddTemplateList);
  }
};

}  // namespace quorvel
