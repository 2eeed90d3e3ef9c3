// The ADO driver: an ADODB.Connection with the Jet provider, driven through
// its automation interface. Commands run as ADODB.Command objects so that
// every value travels as a parameter; row sets are the Recordsets that
// Execute yields. Texts cross as UTF-16 and are code page 936 outside.
#include <windows.h>
#include <oleauto.h>

#include <cstring>

#include "Pack/DbDriver.h"

namespace engine {

namespace {

constexpr UINT kTextCodePage = 936;
constexpr long kCmdText = 1;             // adCmdText
constexpr long kExecuteNoRecords = 0x80; // adExecuteNoRecords
constexpr long kOptionUnspecified = -1;  // adOptionUnspecified

// An owned automation reference.
class Dispatch
{
public:
    Dispatch() = default;
    // Takes over the caller's reference without an AddRef, so p must come with one that the caller
    // gives up.
    explicit Dispatch(IDispatch* p) : m_p(p) {}
    Dispatch(const Dispatch& other) : m_p(other.m_p) { if (m_p) m_p->AddRef(); }
    // The parameter holds its own reference. After the swap its destructor releases the old
    // pointer, which also keeps the count right when an object is assigned to itself.
    Dispatch& operator=(Dispatch other) { std::swap(m_p, other.m_p); return *this; }
    ~Dispatch() { if (m_p) m_p->Release(); }
    IDispatch* Get() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

    // Yields an empty Dispatch when the ProgID is unknown or the object cannot be made. COM must
    // already be initialised on the calling thread.
    static Dispatch Create(const wchar_t* progId)
    {
        CLSID clsid;
        IDispatch* p = nullptr;
        if (FAILED(CLSIDFromProgID(progId, &clsid)) ||
            FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IDispatch, reinterpret_cast<void**>(&p))))
            return Dispatch();
        return Dispatch(p);
    }

    // Arguments in their natural order; result may be null.
    bool Invoke(const wchar_t* name, WORD flags, VARIANT* args, UINT count, VARIANT* result) const
    {
        if (!m_p)
            return false;
        DISPID id;
        LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
        if (FAILED(m_p->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id)))
            return false;
        // Automation takes the last argument first. Execute's (affected, parameters, options)
        // therefore goes out as (options, parameters, affected). The copies are shallow and are
        // not cleared here; count must not exceed 4, which Open uses in full.
        VARIANT reversed[4];
        for (UINT i = 0; i < count; ++i)
            reversed[i] = args[count - 1 - i];
        // A property put must pass its new value as the named argument DISPID_PROPERTYPUT; without
        // that name IDispatch refuses the call.
        DISPID named = DISPID_PROPERTYPUT;
        DISPPARAMS params = {reversed, nullptr, count, 0};
        if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF))
        {
            params.rgdispidNamedArgs = &named;
            params.cNamedArgs = 1;
        }
        return SUCCEEDED(m_p->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, nullptr, nullptr));
    }

    // Method and property-get flags go together because a member such as Item may be exposed as
    // either. Anything but a non-null object is cleared and becomes an empty Dispatch.
    Dispatch GetObject(const wchar_t* name, VARIANT* args = nullptr, UINT count = 0) const
    {
        VARIANT result;
        VariantInit(&result);
        if (!Invoke(name, DISPATCH_METHOD | DISPATCH_PROPERTYGET, args, count, &result) ||
            result.vt != VT_DISPATCH || !result.pdispVal)
        {
            VariantClear(&result);
            return Dispatch();
        }
        return Dispatch(result.pdispVal);  // takes the reference
    }

private:
    IDispatch* m_p = nullptr;
};

// Clears its VARIANT at the end of the scope, which frees a BSTR or array and releases an object.
// Copying is barred because two shallow copies would free the same content twice.
class Variant
{
public:
    Variant() { VariantInit(&v); }
    ~Variant() { VariantClear(&v); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
    VARIANT v;
};

BSTR ToBstr(const std::string& text)
{
    // The first call only measures, the second fills the string. Empty text measures 0 and gives
    // an empty BSTR without a second conversion. The caller owns the result.
    const int wide = MultiByteToWideChar(kTextCodePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    BSTR result = SysAllocStringLen(nullptr, wide);
    if (result && wide > 0)
        MultiByteToWideChar(kTextCodePage, 0, text.data(), static_cast<int>(text.size()), result, wide);
    return result;
}

// Overwrites v without clearing it, so v must not own anything yet; afterwards it owns the new
// BSTR. SetLong has the same precondition.
void SetText(VARIANT& v, const std::string& text)
{
    v.vt = VT_BSTR;
    v.bstrVal = ToBstr(text);
}

void SetLong(VARIANT& v, long value)
{
    v.vt = VT_I4;
    v.lVal = value;
}

// The parameter values as the variant array Command.Execute takes.
bool SetParams(VARIANT& v, const DbParams& params)
{
    if (params.empty())
    {
        // With no parameters the argument is marked as omitted, which is how automation passes an
        // optional argument that was left out.
        v.vt = VT_ERROR;
        v.scode = DISP_E_PARAMNOTFOUND;
        return true;
    }
    SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(params.size()));
    if (!array)
        return false;
    for (LONG i = 0; i < static_cast<LONG>(params.size()); ++i)
    {
        // SafeArrayPutElement stores a copy of the VARIANT, its string included, so item can be
        // cleared at the end of each pass.
        Variant item;
        if (params[i].IsText())
            SetText(item.v, params[i].Text());
        else
            SetLong(item.v, params[i].Number());
        SafeArrayPutElement(array, &i, &item.v);
    }
    v.vt = VT_ARRAY | VT_VARIANT;
    // From here v owns the array, and clearing v destroys it with its elements.
    v.parray = array;
    return true;
}

class AdoRowSet : public DbRowSet
{
public:
    explicit AdoRowSet(Dispatch recordset) : m_recordset(std::move(recordset)) {}

    bool MoveFirst() override { return m_recordset.Invoke(L"MoveFirst", DISPATCH_METHOD, nullptr, 0, nullptr); }
    bool MoveNext() override { return m_recordset.Invoke(L"MoveNext", DISPATCH_METHOD, nullptr, 0, nullptr); }
    bool IsEOF() const override
    {
        Variant eof;
        // A failed read counts as the end, so a loop that runs until IsEOF stops instead of
        // spinning on a broken row set.
        if (!m_recordset.Invoke(L"EOF", DISPATCH_PROPERTYGET, nullptr, 0, &eof.v) ||
            FAILED(VariantChangeType(&eof.v, &eof.v, 0, VT_BOOL)))
            return true;
        return eof.v.boolVal != VARIANT_FALSE;
    }

    bool GetInt(int column, int32_t& value) const override
    {
        value = 0;
        Variant field;
        // A database null does not convert to a number, so it gives false with value 0; GetText
        // instead accepts a null as empty text.
        if (!Value(column, field.v) || FAILED(VariantChangeType(&field.v, &field.v, 0, VT_I4)))
            return false;
        value = field.v.lVal;
        return true;
    }

    bool GetText(int column, char* text, size_t size) const override
    {
        if (size == 0)
            return false;
        text[0] = '\0';
        Variant field;
        if (!Value(column, field.v))
            return false;
        if (field.v.vt == VT_NULL)
            return true;
        if (FAILED(VariantChangeType(&field.v, &field.v, 0, VT_BSTR)))
            return false;
        const int length = WideCharToMultiByte(kTextCodePage, 0, field.v.bstrVal, SysStringLen(field.v.bstrVal),
                                               text, static_cast<int>(size - 1), nullptr, nullptr);
        text[length > 0 ? length : 0] = '\0';
        return true;
    }

private:
    // Walks Recordset.Fields.Item(column).Value. The index is a number, so Item picks by position,
    // counted from 0. If Fields or Item fails, its Dispatch is empty and the last Invoke returns
    // false. The value must own nothing on entry.
    bool Value(int column, VARIANT& value) const
    {
        const Dispatch fields = m_recordset.GetObject(L"Fields");
        Variant index;
        SetLong(index.v, column);
        const Dispatch field = fields.GetObject(L"Item", &index.v, 1);
        return field.Invoke(L"Value", DISPATCH_PROPERTYGET, nullptr, 0, &value);
    }

    Dispatch m_recordset;
};

class AdoConnection : public DbConnection
{
public:
    explicit AdoConnection(Dispatch connection) : m_connection(std::move(connection)) {}

    bool Execute(const char* text, const DbParams& params) override
    {
        Variant result;
        // The options combine to 1 | 128 = 129: a text command whose rows, if it has any, are not
        // to be returned.
        return Run(text, params, kCmdText | kExecuteNoRecords, result.v);
    }

    std::shared_ptr<DbRowSet> Query(const char* text, const DbParams& params) override
    {
        Variant result;
        if (!Run(text, params, kCmdText, result.v) || result.v.vt != VT_DISPATCH || !result.v.pdispVal)
            return nullptr;
        // The result variant gives up its reference when this function ends, so the row set needs
        // one of its own.
        result.v.pdispVal->AddRef();
        return std::make_shared<AdoRowSet>(Dispatch(result.v.pdispVal));
    }

private:
    // Builds a fresh Command for each statement, so no parameters carry over from one to the next.
    // If the Command cannot be created, the first property put fails and the function returns
    // false.
    bool Run(const char* text, const DbParams& params, long options, VARIANT& result)
    {
        Dispatch command = Dispatch::Create(L"ADODB.Command");
        Variant connection, commandText, type;
        connection.v.vt = VT_DISPATCH;
        connection.v.pdispVal = m_connection.Get();
        // The variant releases the connection when it is cleared; this reference balances that and
        // keeps m_connection's own count intact.
        m_connection.Get()->AddRef();
        SetText(commandText.v, text);
        SetLong(type.v, kCmdText);
        // The connection is an object and is set by reference, which makes the command use this
        // open connection; the two plain values are ordinary puts.
        if (!command.Invoke(L"ActiveConnection", DISPATCH_PROPERTYPUTREF, &connection.v, 1, nullptr) ||
            !command.Invoke(L"CommandText", DISPATCH_PROPERTYPUT, &commandText.v, 1, nullptr) ||
            !command.Invoke(L"CommandType", DISPATCH_PROPERTYPUT, &type.v, 1, nullptr))
            return false;
        Variant args[3];
        args[0].v.vt = VT_ERROR;  // no affected-row count wanted
        args[0].v.scode = DISP_E_PARAMNOTFOUND;
        if (!SetParams(args[1].v, params))
            return false;
        SetLong(args[2].v, options);
        // Invoke wants a contiguous VARIANT array. These are shallow copies, and args keeps the
        // ownership and does the clearing.
        VARIANT values[3] = {args[0].v, args[1].v, args[2].v};
        return command.Invoke(L"Execute", DISPATCH_METHOD, values, 3, &result);
    }

    Dispatch m_connection;
};

}  // namespace

std::unique_ptr<DbConnection> OpenAdoConnection(const char* connectionString)
{
    Dispatch connection = Dispatch::Create(L"ADODB.Connection");
    if (!connection)
        return nullptr;
    Variant args[4];
    SetText(args[0].v, connectionString);
    SetText(args[1].v, "");
    SetText(args[2].v, "");
    SetLong(args[3].v, kOptionUnspecified);
    // Shallow copies again, in Open's natural order; args frees the strings after the call.
    VARIANT values[4] = {args[0].v, args[1].v, args[2].v, args[3].v};
    if (!connection.Invoke(L"Open", DISPATCH_METHOD, values, 4, nullptr))
        return nullptr;
    // The copy takes a second reference, and the local one goes on return, so the AdoConnection
    // ends up as the sole holder here.
    return std::make_unique<AdoConnection>(connection);
}

}  // namespace engine
