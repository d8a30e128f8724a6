#include "app/win32/WindowBase.h"

#include <map>
#include <string_view>

namespace win32 {

namespace {

// One registered window class: unregistered, and its small icon freed, when this goes.
class RegisteredClass {
 public:
  RegisteredClass(HINSTANCE instance, const wchar_t* name, HICON smallIcon)
      : instance_(instance), name_(name), smallIcon_(smallIcon) {}
  ~RegisteredClass() {
    // A class that a window still holds stays, and keeps its icon.
    if (UnregisterClassW(name_.c_str(), instance_) && smallIcon_) DestroyIcon(smallIcon_);
  }
  RegisteredClass(const RegisteredClass&) = delete;
  RegisteredClass& operator=(const RegisteredClass&) = delete;

 private:
  HINSTANCE instance_;
  std::wstring name_;
  HICON smallIcon_;  // LoadImageW's own copy, unlike the shared icons LoadIconW hands out
};

// The classes registered so far, by name; they go as the program ends, after every window.
// Windows are made on the window thread only.
std::map<std::wstring, RegisteredClass, std::less<>>& registeredClasses() {
  static std::map<std::wstring, RegisteredClass, std::less<>> classes;
  return classes;
}

// False when the system refuses the class; GetLastError says why.
bool registerOnce(HINSTANCE instance, const WindowClass& windowClass, WNDPROC procedure) {
  auto& classes = registeredClasses();
  if (classes.contains(std::wstring_view(windowClass.name))) return true;
  WNDCLASSEXW description{};
  description.cbSize = sizeof description;
  description.lpfnWndProc = procedure;
  description.hInstance = instance;
  if (windowClass.icon) {
    description.hIcon = LoadIconW(instance, windowClass.icon);
    if (!description.hIcon) description.hIcon = LoadIconW(nullptr, MAKEINTRESOURCEW(32512));  // IDI_APPLICATION
    description.hIconSm =
        static_cast<HICON>(LoadImageW(instance, windowClass.icon, IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                      GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
  }
  description.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  description.hbrBackground = windowClass.background;
  description.lpszClassName = windowClass.name;
  if (!RegisterClassExW(&description)) {
    const DWORD error = GetLastError();
    if (description.hIconSm) DestroyIcon(description.hIconSm);
    SetLastError(error);
    return false;
  }
  classes.try_emplace(windowClass.name, instance, windowClass.name, description.hIconSm);
  return true;
}

}  // namespace

WindowBase::~WindowBase() {
  if (!window_) return;
  SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
  DestroyWindow(window_);
}

void WindowBase::create(HINSTANCE instance, const WindowClass& windowClass, const std::wstring& caption, DWORD style,
                        POINT place, SIZE size, HWND owner, base::Failure (*failure)()) {
  if (!registerOnce(instance, windowClass, &WindowBase::windowProc)) throw failure();
  // window_ is set at WM_NCCREATE, inside this call, and cleared again if the window goes there.
  if (!CreateWindowExW(0, windowClass.name, caption.c_str(), style, place.x, place.y, size.cx, size.cy, owner, nullptr,
                       instance, this)) {
    throw failure();
  }
}

WindowBase* WindowBase::behind(HWND window, const wchar_t* className) {
  wchar_t name[64] = {};
  if (!GetClassNameW(window, name, 64) || std::wstring_view(name) != className) return nullptr;
  return reinterpret_cast<WindowBase*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

LRESULT CALLBACK WindowBase::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<WindowBase*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->window_ = window;
  }
  auto* self = reinterpret_cast<WindowBase*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) return DefWindowProcW(window, message, wParam, lParam);
  const LRESULT result = self->handleMessage(message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    // The window's last message: nothing after it reaches the object.
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    self->window_ = nullptr;
  }
  return result;
}

}  // namespace win32
