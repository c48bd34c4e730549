/*
 * Hosts the Windows web browser control in a given window and lets callers steer it with plain
 * strings. Create builds a BrowserSite, gives it to the control as its OLE site, activates the
 * control inside the host window and registers the same site for browser events, which Invoke
 * turns into BrowserEvents callbacks. The other calls use the interface pointers in Impl and do
 * nothing or report failure while there is no browser or document. Destroy undoes Create and also
 * runs before each new Create. COM must already be initialised on the calling thread, or Create
 * fails.
 */
#include "ui/web_browser.h"

#include <exdisp.h>
#include <exdispid.h>
#include <mshtml.h>
#include <ole2.h>

#include "platform/win32/text.h"

namespace zrv::ui {

using win32::Narrow;
using win32::Widen;

namespace {

class Bstr {
public:
    explicit Bstr(const std::string& utf8) : s_(SysAllocString(Widen(utf8).c_str())) {}
    ~Bstr() { SysFreeString(s_); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    BSTR get() const { return s_; }

private:
    BSTR s_;
};

// Uses the stored length, as a BSTR may contain null characters. The string is not freed here and
// stays with the caller.
std::string FromBstr(BSTR s) {
    return s ? Narrow(std::wstring_view(s, SysStringLen(s))) : std::string();
}

// Accepts a string, a reference to one, or a reference to another variant, which is unwrapped by a
// recursive call. Any other type gives an empty string. Nothing is freed, because event arguments
// belong to the sender.
std::string VariantUrl(const VARIANT* v) {
    if (!v) return {};
    if (V_VT(v) == (VT_BYREF | VT_VARIANT) && V_VARIANTREF(v)) return VariantUrl(V_VARIANTREF(v));
    if (V_VT(v) == VT_BSTR) return FromBstr(V_BSTR(v));
    if (V_VT(v) == (VT_BYREF | VT_BSTR) && V_BSTRREF(v)) return FromBstr(*V_BSTRREF(v));
    return {};
}

template <typename T>
void ReleaseRef(T*& p) {
    if (p) {
        p->Release();
        p = nullptr;
    }
}

}  // namespace

// The container: client site, in-place site and frame, and the event sink of
// DWebBrowserEvents2, all in one object that lives as long as the browser.
class BrowserSite final : public IOleClientSite, public IOleInPlaceSite, public IOleInPlaceFrame, public IDispatch {
public:
    HWND host = nullptr;
    BrowserEvents events;
    // Borrowed, without a reference of its own: Create sets it once the control works and Destroy
    // clears it, since others may still hold the site after that.
    IWebBrowser2* browser = nullptr;

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        // Each base has its own vtable, so the cast must name the interface asked for. IUnknown
        // comes from the same base each time, because COM tells objects apart by that pointer.
        if (riid == IID_IUnknown || riid == IID_IOleClientSite) {
            *out = static_cast<IOleClientSite*>(this);
        } else if (riid == IID_IOleInPlaceSite || riid == IID_IOleWindow) {
            *out = static_cast<IOleInPlaceSite*>(this);
        } else if (riid == IID_IOleInPlaceFrame || riid == IID_IOleInPlaceUIWindow) {
            *out = static_cast<IOleInPlaceFrame*>(this);
        } else if (riid == IID_IDispatch || riid == DIID_DWebBrowserEvents2) {
            *out = static_cast<IDispatch*>(this);
        } else {
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&refs_); }
    STDMETHODIMP_(ULONG) Release() override {
        const LONG n = InterlockedDecrement(&refs_);
        if (n == 0) delete this;
        return static_cast<ULONG>(n);
    }

    // IOleClientSite
    STDMETHODIMP SaveObject() override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    STDMETHODIMP GetContainer(IOleContainer** c) override {
        if (c) *c = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP ShowObject() override { return S_OK; }
    STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
    STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }

    // IOleWindow (shared by the site and the frame)
    STDMETHODIMP GetWindow(HWND* w) override {
        if (!w) return E_POINTER;
        *w = host;
        return S_OK;
    }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IOleInPlaceSite
    STDMETHODIMP CanInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnUIActivate() override { return S_OK; }
    // Tells the control where to live: it fills the whole client area of host, and position and
    // clip are the same. This object is also the frame, and a null doc means that the document
    // window is the frame window.
    STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** doc, LPRECT pos, LPRECT clip,
                                  LPOLEINPLACEFRAMEINFO info) override {
        if (frame) {
            *frame = static_cast<IOleInPlaceFrame*>(this);
            AddRef();
        }
        if (doc) *doc = nullptr;
        if (pos) GetClientRect(host, pos);
        if (clip) GetClientRect(host, clip);
        if (info) {
            info->fMDIApp = FALSE;
            info->hwndFrame = GetParent(host);
            info->haccel = nullptr;
            info->cAccelEntries = 0;
        }
        return S_OK;
    }
    STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
    STDMETHODIMP OnUIDeactivate(BOOL) override { return S_OK; }
    STDMETHODIMP OnInPlaceDeactivate() override { return S_OK; }
    STDMETHODIMP DiscardUndoState() override { return E_NOTIMPL; }
    STDMETHODIMP DeactivateAndUndo() override { return E_NOTIMPL; }
    STDMETHODIMP OnPosRectChange(LPCRECT) override { return S_OK; }

    // IOleInPlaceUIWindow / IOleInPlaceFrame
    STDMETHODIMP GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
    STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
    STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
    STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override { return S_OK; }
    STDMETHODIMP InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
    STDMETHODIMP SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
    STDMETHODIMP RemoveMenus(HMENU) override { return E_NOTIMPL; }
    STDMETHODIMP SetStatusText(LPCOLESTR) override { return S_OK; }
    STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }
    STDMETHODIMP TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

    // IDispatch: the browser's events.
    STDMETHODIMP GetTypeInfoCount(UINT* n) override {
        if (n) *n = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override {
        if (!params) return S_OK;
        // Arguments arrive in reverse order.
        switch (id) {
            // The first argument sits at the highest index, so of two arguments the URL is
            // rgvarg[0] and pDisp is rgvarg[1]. There is no top-frame test here, so frames are
            // reported too.
            case DISPID_NAVIGATECOMPLETE2:  // (pDisp, URL)
                if (params->cArgs >= 2 && events.navigateComplete)
                    events.navigateComplete(VariantUrl(&params->rgvarg[0]));
                break;
            case DISPID_DOCUMENTCOMPLETE:  // (pDisp, URL)
                if (params->cArgs >= 2 && events.documentComplete && IsTopFrame(params->rgvarg[1]))
                    events.documentComplete(VariantUrl(&params->rgvarg[0]));
                break;
            case DISPID_NEWWINDOW3:  // (ppDisp, Cancel, dwFlags, bstrUrlContext, bstrUrl)
                // Of five arguments Cancel, the second, lands at index 3 and bstrUrl, the last, at
                // index 0. Cancel is written only when the callback returns true; otherwise its
                // preset value stands.
                if (params->cArgs >= 5 && events.newWindow) {
                    const bool cancel = events.newWindow(VariantUrl(&params->rgvarg[0]));
                    VARIANT& c = params->rgvarg[3];
                    if (cancel && V_VT(&c) == (VT_BYREF | VT_BOOL) && V_BOOLREF(&c)) *V_BOOLREF(&c) = VARIANT_TRUE;
                }
                break;
        }
        return S_OK;
    }

private:
    // A page with frames sends an event for each frame, and only the one sent by the browser
    // itself marks the whole page as complete. IUnknown pointers are compared, because other
    // interface pointers to one object may differ. Without a usable sender or browser the event
    // counts as top level.
    bool IsTopFrame(const VARIANT& disp) const {
        if (V_VT(&disp) != VT_DISPATCH || !V_DISPATCH(&disp) || !browser) return true;
        IUnknown* a = nullptr;
        IUnknown* b = nullptr;
        V_DISPATCH(&disp)->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&a));
        browser->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&b));
        const bool same = a == b;
        ReleaseRef(a);
        ReleaseRef(b);
        return same;
    }
    // Starts at 1 for the reference that Create keeps in Impl::site.
    LONG refs_ = 1;
};

// The interface pointers are counted references that Destroy releases, and each may be null.
struct CExplorer::Impl {
    HWND host = nullptr;
    BrowserSite* site = nullptr;
    IOleObject* object = nullptr;
    IWebBrowser2* browser = nullptr;
    IConnectionPoint* events = nullptr;
    // Number handed out by Advise and needed to unregister; 0 means not registered.
    DWORD cookie = 0;

    // Returns a reference the caller must release, or null when there is no document or it is not
    // HTML.
    IHTMLDocument2* Document() const {
        if (!browser) return nullptr;
        IDispatch* disp = nullptr;
        if (FAILED(browser->get_Document(&disp)) || !disp) return nullptr;
        IHTMLDocument2* doc = nullptr;
        disp->QueryInterface(IID_IHTMLDocument2, reinterpret_cast<void**>(&doc));
        disp->Release();
        return doc;
    }
    // Element by name or id from document.all.
    IDispatch* Named(const std::string& name) const {
        IHTMLDocument2* doc = Document();
        if (!doc) return nullptr;
        IHTMLElementCollection* all = nullptr;
        IDispatch* found = nullptr;
        if (SUCCEEDED(doc->get_all(&all)) && all) {
            VARIANT n;
            VariantInit(&n);
            V_VT(&n) = VT_BSTR;
            V_BSTR(&n) = SysAllocString(Widen(name).c_str());
            VARIANT index;
            VariantInit(&index);
            V_VT(&index) = VT_I4;
            V_I4(&index) = 0;
            all->item(n, index, &found);
            VariantClear(&n);
            all->Release();
        }
        doc->Release();
        return found;
    }
};

CExplorer::CExplorer() : impl_(std::make_unique<Impl>()) {}
CExplorer::~CExplorer() {
    Destroy();
}

bool CExplorer::Create(HWND host, BrowserEvents events, const std::wstring& unavailableText) {
    Destroy();
    Impl& d = *impl_;
    d.host = host;
    d.site = new BrowserSite;
    d.site->host = host;
    d.site->events = std::move(events);

    bool ok = SUCCEEDED(CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                         reinterpret_cast<void**>(&d.object))) &&
              d.object;
    // The site must be set before activation, because the control asks it for the window and
    // rectangles to use. Once ok is false, the remaining steps are skipped.
    ok = ok && SUCCEEDED(d.object->SetClientSite(d.site));
    if (ok) {
        RECT r{};
        GetClientRect(host, &r);
        ok = SUCCEEDED(d.object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, d.site, 0, host, &r));
    }
    ok = ok && SUCCEEDED(d.object->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&d.browser))) && d.browser;
    if (ok) {
        d.site->browser = d.browser;
        // Keeps the control from showing its own dialogs, such as script errors.
        d.browser->put_Silent(VARIANT_TRUE);
        IConnectionPointContainer* container = nullptr;
        if (SUCCEEDED(d.browser->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container))) &&
            container) {
            if (SUCCEEDED(container->FindConnectionPoint(DIID_DWebBrowserEvents2, &d.events)) && d.events) {
                // Without a connection the browser still works but sends no events; the pointer is
                // dropped so that Destroy does not try to unregister.
                if (FAILED(d.events->Advise(static_cast<IDispatch*>(d.site), &d.cookie))) ReleaseRef(d.events);
            }
            container->Release();
        }
        Resize();
    }
    if (!ok) {
        // The event sink stays: it is what the control would call, and it
        // keeps answering the way the window expects.
        BrowserSite* site = d.site;
        // Taken out of Impl so that Destroy releases the half-built control but not the site. The
        // site's browser pointer is still null, as it is set only on success.
        d.site = nullptr;
        Destroy();
        d.site = site;
        d.host = host;
        SetWindowTextW(host, unavailableText.c_str());
        return false;
    }
    SetWindowTextW(host, L"");
    return true;
}

// Unregisters the events first, so that closing the control reaches no callbacks. Clearing the
// client site makes the control give up its reference to the site before ours is released. The
// released pointers are nulled, so a second call, or one before Create, does nothing.
void CExplorer::Destroy() {
    Impl& d = *impl_;
    if (d.events) {
        if (d.cookie) d.events->Unadvise(d.cookie);
        d.cookie = 0;
        ReleaseRef(d.events);
    }
    if (d.site) d.site->browser = nullptr;
    ReleaseRef(d.browser);
    if (d.object) {
        d.object->Close(OLECLOSE_NOSAVE);
        d.object->SetClientSite(nullptr);
        ReleaseRef(d.object);
    }
    ReleaseRef(d.site);
}

// Lends the pointer without adding a reference. It is also set after a failed Create, when
// Available is false.
IDispatch* CExplorer::EventSink() const {
    return impl_->site ? static_cast<IDispatch*>(impl_->site) : nullptr;
}

bool CExplorer::Available() const {
    return impl_->browser != nullptr;
}

// To be called when the host changes size, as the control does not follow by itself. One rectangle
// serves as position and clip.
void CExplorer::Resize() {
    Impl& d = *impl_;
    if (!d.object || !d.host) return;
    RECT r{};
    GetClientRect(d.host, &r);
    IOleInPlaceObject* inplace = nullptr;
    if (SUCCEEDED(d.object->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inplace))) && inplace) {
        inplace->SetObjectRects(&r, &r);
        inplace->Release();
    }
}

void CExplorer::Navigate(const std::string& url) {
    if (!impl_->browser) return;
    Bstr u(url);
    // An empty variant stands for an argument left out: flags, target frame, post data and
    // headers. The call only starts the loading; progress is reported through the events.
    VARIANT empty;
    VariantInit(&empty);
    impl_->browser->Navigate(u.get(), &empty, &empty, &empty, &empty);
}

void CExplorer::Reload() {
    if (impl_->browser) impl_->browser->Refresh();
}

std::string CExplorer::LocationUrl() const {
    if (!impl_->browser) return {};
    BSTR url = nullptr;
    if (FAILED(impl_->browser->get_LocationURL(&url))) return {};
    std::string out = FromBstr(url);
    SysFreeString(url);
    return out;
}

bool CExplorer::HasDocument() const {
    IHTMLDocument2* doc = impl_->Document();
    if (!doc) return false;
    doc->Release();
    return true;
}

// True means that execScript reported success in the page's window; the script's own result is
// thrown away.
bool CExplorer::RunScript(const std::string& code, const std::string& languageName) {
    IHTMLDocument2* doc = impl_->Document();
    if (!doc) return false;
    bool ok = false;
    IHTMLWindow2* window = nullptr;
    if (SUCCEEDED(doc->get_parentWindow(&window)) && window) {
        Bstr script(code);
        Bstr language(languageName);
        VARIANT result;
        VariantInit(&result);
        ok = SUCCEEDED(window->execScript(script.get(), language.get(), &result));
        VariantClear(&result);
        window->Release();
    }
    doc->Release();
    return ok;
}

// Works for input elements only: another kind, such as a textarea, lacks IHTMLInputElement and
// gives false.
bool CExplorer::SetElementValue(const std::string& name, const std::string& value) {
    IDispatch* element = impl_->Named(name);
    if (!element) return false;
    bool ok = false;
    IHTMLInputElement* input = nullptr;
    if (SUCCEEDED(element->QueryInterface(IID_IHTMLInputElement, reinterpret_cast<void**>(&input))) && input) {
        Bstr v(value);
        ok = SUCCEEDED(input->put_value(v.get()));
        input->Release();
    }
    element->Release();
    return ok;
}

// The name must belong to a form element. submit does not raise the form's onsubmit event, so a
// handler there does not run. True means that the call succeeded, not that an answer has arrived.
bool CExplorer::SubmitForm(const std::string& name) {
    IDispatch* element = impl_->Named(name);
    if (!element) return false;
    bool ok = false;
    IHTMLFormElement* form = nullptr;
    if (SUCCEEDED(element->QueryInterface(IID_IHTMLFormElement, reinterpret_cast<void**>(&form))) && form) {
        ok = SUCCEEDED(form->submit());
        form->Release();
    }
    element->Release();
    return ok;
}

}  // namespace zrv::ui
