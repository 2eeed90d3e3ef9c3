// An answer selector: a question button that opens a panel with up to four
// answer buttons A to D; a chosen answer closes the panel and puts its
// images on the question button. The host builds the buttons and the
// panel and hands them over: the selector owns them.
#pragma once

#include "GUI/Controls/Button.h"

class ENGINE_API QSelectBt : public QArea
{
public:
    QSelectBt();
    ~QSelectBt() override;

    void SetState(unsigned long state, QAreaChain* chain) override;

    QButton* m_pQuestion;
    QButton* m_pAnswers[4];
    QArea* m_pPanel;
    char m_szImage[12];  // the answers' image pattern: character 7 is the letter
    QAreaChain* m_pChain;

private:
    void SetBtAction(QAreaChain* chain);
    static void QuestionClick(void* button);
    static void AnswerClick(void* button);
    // The panel and answers shown, the question hidden, or the other way.
    void OpenPanel(bool open);
};
