// The widgets' text handling on any bytes, as chat lines and messages
// from a game bring them: a dialog wrapping a text into any grid (also
// auto-sized), an edit box fed the bytes as key events and drawn single-
// line, wrapped and masked, and a running text stepping through them.
// Rules: no read or write outside a buffer; the edit box's text stays
// within its maximum length and its caret within the text.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "GUI/Controls/Dialog.h"
#include "GUI/Controls/Edit.h"
#include "GUI/Controls/LoopLED.h"
#include "Input/Mouse.h"
#include "WidgetFuzzStage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const bool ready = fuzzstage::Ready(320, 240);
    if (!ready || size < 4)
        return 0;
    SURFACE* render = AfxGetViewManager()->GetRenderSurface();
    const std::string text(reinterpret_cast<const char*>(data) + 4, size - 4);

    QDialog dialog(10, 10, 200, 100, nullptr);
    dialog.m_bAutoSize = data[0] & 1;
    dialog.SetFormat(data[0] >> 1, data[1], 0xFFFFFF, 0);
    dialog.SetFontSize(data[2] & 1 ? 16 : 12);
    dialog.SetContent(text.c_str(), nullptr);
    dialog.Show(render);

    const int maxLength = data[3];
    QEdit edit(0, 200, 100 + data[1], 220, maxLength, nullptr, nullptr);
    edit.SetFontSize(data[2] >> 1);
    edit.m_bSingleLine = !(data[0] & 2);
    edit.m_bPassword = data[0] & 4;
    for (size_t i = 4; i + 1 < size; i += 2)
    {
        QKey key{data[i], data[i + 1], (data[i + 1] & 1) ? 256u : 258u};
        edit.InKey(&key);
        const int length = static_cast<int>(std::strlen(reinterpret_cast<char*>(edit.GetText())));
        if (length > std::min(maxLength, 199) || edit.m_nCaretPos < 0 || edit.m_nCaretPos > length)
            std::abort();
        edit.Show(render);
    }

    QLoopLED led(&edit);
    led.AddText(const_cast<char*>(text.c_str()), data[1] & 3);
    led.AddText(const_cast<char*>(text.c_str() + text.size() / 2), 1);
    for (int step = 0; step < 8; ++step)
    {
        fuzzstage::Now() += 201;
        led.Show(render);
        led.Show(render);
    }
    return 0;
}
