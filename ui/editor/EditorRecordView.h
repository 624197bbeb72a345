#pragma once

#include "editor/EditorRecord.h"

namespace zilumo {

// The record the library editor shows, as its suggestions panel sees it: what
// the boxes hold, whether it is being added or changed, and the two things the
// panel may do to it.
class EditorRecordView {
public:
    virtual ~EditorRecordView() = default;

    // The record is being added or changed (its boxes are open to typing).
    virtual bool editing() const = 0;
    // The record's boxes, and the lesson table it belongs to.
    virtual EditorTexts texts() const = 0;
    virtual EditorFilter filter() const = 0;
    // Ticks 生字: the record is a Chinese-character card.
    virtual void markCharacterCard() = 0;
    // Writes accepted suggestions into the boxes (and ticks 生字); nothing is
    // stored before 保存.
    virtual void takeSuggestion(const EditorTexts &texts) = 0;
};

}  // namespace zilumo
