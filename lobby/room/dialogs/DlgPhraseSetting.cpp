/*
 * Moves ten phrases between the phrase file, m_arrPhrases and the dialog's edits. The constructor
 * fills the array from the skin's phrase table, and ShowPhrases puts it into the edits once the
 * window exists. OK goes the other way: ReadPhrases, then CheckPhrases, and only when every phrase
 * passes is the file cleared and written. Reset changes the array and the edits but not the file,
 * so Cancel still drops it.
 */
#include "room/dialogs/DlgPhraseSetting.h"

#include "net/util/FileUtil.h"
#include "net/util/ForbiddenWords.h"
#include "room/dialogs/DialogsResource.h"
#include "ui/chat/PhraseFile.h"
#include "ui/skin/SkinConfig.h"

namespace {

const std::array<const char*, CDlgPhraseSetting::kPhraseCount> kBuiltInPhrases = {
    "今天运气不错,赢到翻天,一定是我人品太好的缘故!",
    "手气太差了,有点郁闷.赶紧让我时来运转吧~",
    "嗯,技术不行人品很好,我就是这样高尚.",
    "像我这样的高手,那是相当...相当的寂寞",
    "游戏第二开心第一,跟我一起玩游戏吧!",
    "快点啊,别让大家等着",
    "站住别动!我是打劫的,留下你的联系方式!",
    "输惨了,但是!!!我输牌不输人~",
    "很高兴认识你,和你游戏很开心,希望下次还能遇到你",
    "玩游戏，为一个人……",
};

// Trailing blanks stay and count towards the length; a text of blanks alone becomes empty, which
// CheckPhrases refuses.
std::string WithoutLeadingBlanks(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    return first == std::string::npos ? std::string() : text.substr(first);
}

std::string TooLongMessage(int number)
{
    const std::string limits = "超过80个英文字符或40个汉字，请修改!";
    return number ? "您的第" + std::to_string(number) + "条配置已经" + limits : "您的配置已经" + limits;
}

}  // namespace

CDlgPhraseSetting::CDlgPhraseSetting(HWND parent) : CRoomSkinDialog(IDD_PHRASE_SETTING, parent)
{
    if (!g_pSkinConfig)
        return;
    g_pSkinConfig->LoadPhrases(PhraseFilePath());
    // The table is numbered in file order and the file holds the phrases
    // last first: the highest number is the first phrase.
    int slot = 0;
    const auto& table = g_pSkinConfig->m_mapPhrases;
    // The settings entry is saved after the ten phrases, so walking backwards meets it eleventh,
    // when slot is already 10 and the loop has ended. Slots the table does not fill stay empty.
    for (auto it = table.rbegin(); it != table.rend() && slot < kPhraseCount; ++it)
        m_arrPhrases[static_cast<size_t>(slot++)] = it->second;
}

std::string CDlgPhraseSetting::PhraseFilePath()
{
    return GetAppFolder() + "config\\phrase.xml";
}

const std::array<const char*, CDlgPhraseSetting::kPhraseCount>& CDlgPhraseSetting::BuiltInPhrases()
{
    return kBuiltInPhrases;
}

BOOL CDlgPhraseSetting::OnInitDialog()
{
    CRoomSkinDialog::OnInitDialog();
    SkinButtons({{&m_btnOK, IDOK, "确定"}, {&m_btnCancel, IDCANCEL, "放弃"}, {&m_btnReset, IDC_PHRASE_RESET, "重置"}});
    SetTitle("短语设置");
    ShowPhrases();
    CentreOnOwner();
    return TRUE;
}

void CDlgPhraseSetting::ShowPhrases()
{
    for (int i = 0; i < kPhraseCount; ++i)
        ::SetDlgItemTextA(m_hWnd, IDC_PHRASE_FIRST + i, m_arrPhrases[static_cast<size_t>(i)].c_str());
}

void CDlgPhraseSetting::ReadPhrases()
{
    for (int i = 0; i < kPhraseCount; ++i)
        m_arrPhrases[static_cast<size_t>(i)] = ItemText(IDC_PHRASE_FIRST + i);
}

BOOL CDlgPhraseSetting::OnCommand(UINT code, UINT id, HWND control)
{
    if (id == IDC_PHRASE_RESET && code == BN_CLICKED) {
        for (int i = 0; i < kPhraseCount; ++i)
            m_arrPhrases[static_cast<size_t>(i)] = kBuiltInPhrases[static_cast<size_t>(i)];
        ShowPhrases();
        return TRUE;
    }
    // The edits' ids must run without gaps from IDC_PHRASE_FIRST to IDC_PHRASE_LAST, in phrase
    // order: showing, reading and checking all compute an id from the index.
    if (code == EN_CHANGE && id >= IDC_PHRASE_FIRST && id <= IDC_PHRASE_LAST) {
        WarnWhenTooLong(id);
        return TRUE;
    }
    return CRoomSkinDialog::OnCommand(code, id, control);
}

void CDlgPhraseSetting::WarnWhenTooLong(UINT editId)
{
    // The text stays as typed: OK refuses it until it is shortened.
    if (WithoutLeadingBlanks(ItemText(static_cast<int>(editId))).size() <= kMaxPhraseBytes)
        return;
    ShowRefusal(TooLongMessage(0));
    ::SetFocus(GetDlgItem(editId));
    Invalidate();
}

BOOL CDlgPhraseSetting::CheckPhrases()
{
    // Counts from 1 because the number appears in the messages: phrase 1 is array index 0 and edit
    // IDC_PHRASE_FIRST - 1 + 1.
    for (int number = 1; number <= kPhraseCount; ++number) {
        std::string& phrase = m_arrPhrases[static_cast<size_t>(number - 1)];
        // The trimmed text goes back into the array, so it is what gets measured and saved. The
        // edit itself keeps its blanks.
        phrase = WithoutLeadingBlanks(phrase);
        std::string refusal;
        // The first failing rule picks the message. The length is in bytes: 80 pass, 81 are
        // refused.
        if (phrase.empty())
            refusal = "您的第" + std::to_string(number) + "条配置为空,请修改!";
        else if (phrase.size() > kMaxPhraseBytes)
            refusal = TooLongMessage(number);
        else if (!IsTextAllowed(phrase.c_str()))
            refusal = "您的第" + std::to_string(number) + "条配置中包含违反规定的词语,请修改!";
        if (refusal.empty())
            continue;
        ShowRefusal(refusal);
        ::SetFocus(GetDlgItem(IDC_PHRASE_FIRST - 1 + number));
        Invalidate();
        return FALSE;
    }
    return TRUE;
}

void CDlgPhraseSetting::OnOK()
{
    ReadPhrases();
    if (!CheckPhrases())
        return;
    std::string texts[PHRASE_SLOTS];
    for (int i = 0; i < kPhraseCount; ++i)
        texts[i] = m_arrPhrases[static_cast<size_t>(i)];
    // Index 10, just after the last phrase; PHRASE_SLOTS must therefore be at least 11.
    texts[kPhraseCount] = kSettingsEntry;
    const std::string path = PhraseFilePath();
    // A failed clear has shown its message; the save is still tried.
    ClearPhraseFile(path);
    if (g_pSkinConfig)
        g_pSkinConfig->SavePhrases(path, texts);
    CRoomSkinDialog::OnOK();
}
