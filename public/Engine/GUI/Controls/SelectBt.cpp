/*
 * Lets the question button and the answer panel take turns on screen. The host fills the public
 * pointers and then calls SetState with a chain, which also installs the click handlers. The
 * handlers are static and find their selector through the button's parent link.
 */
#include "GUI/Controls/SelectBt.h"

#include <cstring>

#include "GUI/Frame/OwnerLink.h"
#include "GUI/Frame/WidgetDrawing.h"
#include "Input/Mouse.h"

namespace {

// The letter's place in the answer image pattern.
constexpr int kLetterIndex = 7;

// The selector of one of its buttons.
QSelectBt* SelectorOf(void* button)
{
    return static_cast<QSelectBt*>(static_cast<QArea*>(button)->m_pParentArea);
}

void ClearMouseButtons()
{
    if (QMouse* mouse = AfxGetMouse())
        mouse->SetMouseKey(0);
}

}  // namespace

QSelectBt::QSelectBt() : m_pQuestion(nullptr), m_pAnswers{}, m_pPanel(nullptr), m_szImage{}, m_pChain(nullptr)
{
    SetTag("SBt");
}

QSelectBt::~QSelectBt()
{
    // Takes the parts out of the chain before they are freed.
    QSelectBt::SetState(AREA_DELETE, nullptr);
    delete m_pQuestion;
    for (QButton* answer : m_pAnswers)
        delete answer;
    delete m_pPanel;
}

void QSelectBt::SetState(unsigned long state, QAreaChain* chain)
{
    if (!ApplyChainState(state, chain))
        return;
    if (m_pQuestion)
        m_pQuestion->SetState(state, m_pAreaChain);
    if (m_pPanel)
        m_pPanel->SetState(state, m_pAreaChain);
    for (QButton* answer : m_pAnswers)
        if (answer)
            answer->SetState(state, m_pAreaChain);
    // Repeated on each state change that has a chain, so a button handed over late gets its
    // handler with the next one.
    SetBtAction(m_pAreaChain);
}

void QSelectBt::SetBtAction(QAreaChain* chain)
{
    m_pChain = chain;
    if (m_pQuestion)
    {
        m_pQuestion->m_pfnClick = QuestionClick;
        engine::LinkToOwner(*m_pQuestion, this);
    }
    for (QButton* answer : m_pAnswers)
        if (answer)
        {
            answer->m_pfnClick = AnswerClick;
            engine::LinkToOwner(*answer, this);
        }
}

void QSelectBt::OpenPanel(bool open)
{
    // A null chain stands for the one an area already has, so SetState must have run with a chain
    // before a click can swap the parts.
    if (m_pQuestion)
        m_pQuestion->SetState(open ? AREA_HIDE : AREA_SHOW, nullptr);
    if (m_pPanel)
        m_pPanel->SetState(open ? AREA_SHOW : AREA_HIDE, nullptr);
    for (QButton* answer : m_pAnswers)
        if (answer)
            answer->SetState(open ? AREA_SHOW : AREA_HIDE, nullptr);
    ClearMouseButtons();
}

void QSelectBt::QuestionClick(void* button)
{
    SelectorOf(button)->OpenPanel(true);
}

void QSelectBt::AnswerClick(void* button)
{
    QSelectBt* self = SelectorOf(button);
    self->OpenPanel(false);
    char letter = 'A';
    // The position in the array gives the letter: the button at index 2 yields 'C'.
    for (int i = 0; i < 4; ++i)
        if (self->m_pAnswers[i] == button)
            letter = static_cast<char>('A' + i);
    // Works on a copy, so the pattern stays as the host set it for the next choice.
    char image[sizeof self->m_szImage];
    engine::CopyText(image, sizeof image, self->m_szImage);
    // A pattern of fewer than eight characters has no place for the letter and is used unchanged.
    if (std::strlen(image) > kLetterIndex)
        image[kLetterIndex] = letter;
    char tip[] = "请选择答案";
    if (self->m_pQuestion)
        self->m_pQuestion->ChangeImage("", tip, image);
}
