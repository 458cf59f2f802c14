// message_box_test.cpp -- the window's own message and question boxes answered by keys, the
// gamepad and a close of the window, under SDL's dummy video driver.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/asset_catalogue.h"
#include "platform/sdl_message_box.h"
#include "platform/services.h"
#include "platform/startup.h"

namespace {

// Starts from a zeroed event and fills in both the key code and the scancode that belongs to it,
// as a real key press would.
SDL_Event key(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
  e.key.keysym.mod = mod;
  return e;
}

// Only the button is filled in; the field for the device stays 0, as no gamepad is attached in
// these tests.
SDL_Event pad(SDL_GameControllerButton b) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERBUTTONDOWN;
  e.cbutton.button = static_cast<Uint8>(b);
  return e;
}

SDL_Event quit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  return e;
}

// The window, the renderer with its fonts and the gamepad are built once and shared by the tests.
// What differs from box to box is the buttons and the queued events that answer returns a result
// for.
class WindowBox : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    ASSERT_EQ(TTF_Init(), 0);
    window_ = SDL_CreateWindow("box", 0, 0, 360, 640, 0);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    // A software renderer, as the dummy video driver has no graphics hardware behind it.
    sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    ASSERT_NE(sdl_, nullptr) << SDL_GetError();
    platform::AssetCatalogue assets(SNAKE_ASSETS);
    renderer_ = new platform::SdlRenderer(
        sdl_, assets, platform::find_fonts(platform::AssetConfig(SNAKE_ASSETS), SNAKE_ASSETS));
    gamepad_ = new platform::GamepadInput;
  }
  static void TearDownTestSuite() {
    // Taken down in the reverse order of creation: the objects that use SDL go before the renderer
    // and window they work on, and the libraries last.
    delete gamepad_;
    delete renderer_;
    SDL_DestroyRenderer(sdl_);
    SDL_DestroyWindow(window_);
    TTF_Quit();
    SDL_Quit();
  }
  // The answer to a box with these buttons after these events.
  int answer(const std::vector<std::string>& buttons, const std::vector<SDL_Event>& events) {
    // Events left over from an earlier box or from creating the window could otherwise answer this
    // one.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // All input is queued before the box opens and nothing is added later, so the list has to
    // contain something that ends the box. SDL copies each event into its queue.
    for (SDL_Event e : events) SDL_PushEvent(&e);
    // The last member is offered keys and returns true for those the window keeps for itself. Only
    // F11 is kept, and it is counted on key down.
    platform::BoxHost host{window_, *renderer_, *gamepad_, [this](const SDL_KeyboardEvent& k) {
                             const bool f11 = k.keysym.sym == SDLK_F11;
                             window_keys += f11 && k.type == SDL_KEYDOWN;
                             return f11;
                           }};
    return platform::show_box(host, "소년 소녀 자는 중...", buttons);
  }

  // Not static, and each test gets a new fixture object, so the count starts at 0 in every test.
  int window_keys = 0;
  static SDL_Window* window_;
  static SDL_Renderer* sdl_;
  static platform::SdlRenderer* renderer_;
  static platform::GamepadInput* gamepad_;
};

SDL_Window* WindowBox::window_ = nullptr;
SDL_Renderer* WindowBox::sdl_ = nullptr;
platform::SdlRenderer* WindowBox::renderer_ = nullptr;
platform::GamepadInput* WindowBox::gamepad_ = nullptr;

}  // namespace

TEST_F(WindowBox, EnterSaysYesTheBackKeysSayNo) {
  // The answer is the index of a button: 0 is yes and 1 is no in the question, and 0 is the only
  // button of the message.
  const std::vector<std::string> question{"예", "아니오"}, message{"확인"};
  struct Case {
    const char* what;
    std::vector<std::string> buttons;
    std::vector<SDL_Event> events;
    int answer;
  };
  // The highlight starts on button 0. Right moves it to 1, and Return then answers 1; two steps
  // left keep it at 0. The back keys choose the last button, which is 1 in the question and 0 in a
  // message.
  const Case cases[] = {
      {"Return", question, {key(SDLK_RETURN)}, 0},
      {"keypad Enter", question, {key(SDLK_KP_ENTER)}, 0},
      {"Escape", question, {key(SDLK_ESCAPE)}, 1},
      {"Backspace", question, {key(SDLK_BACKSPACE)}, 1},
      {"the phone's back key", question, {key(SDLK_AC_BACK)}, 1},
      {"an arrow moves the highlight", question, {key(SDLK_RIGHT), key(SDLK_RETURN)}, 1},
      {"and not past the ends", question, {key(SDLK_LEFT), key(SDLK_LEFT), key(SDLK_RETURN)}, 0},
      {"other keys do nothing", question, {key(SDLK_a), key(SDLK_F1), key(SDLK_ESCAPE)}, 1},
      {"Escape closes a message", message, {key(SDLK_ESCAPE)}, 0},
      {"gamepad A", question, {pad(SDL_CONTROLLER_BUTTON_A)}, 0},
      {"gamepad B", question, {pad(SDL_CONTROLLER_BUTTON_B)}, 1},
      {"gamepad d-pad and A", question,
       {pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), pad(SDL_CONTROLLER_BUTTON_A)}, 1},
      {"gamepad Start", question, {pad(SDL_CONTROLLER_BUTTON_START)}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(answer(c.buttons, c.events), c.answer);
  }
}

TEST_F(WindowBox, TheFullScreenKeyGoesToTheWindowAndDoesNotAnswer) {
  // Escape follows because F11 leaves the box open and something has to end it. The 1 is Escape's
  // answer, so F11 gave none.
  EXPECT_EQ(answer({"예", "아니오"}, {key(SDLK_F11), key(SDLK_ESCAPE)}), 1);
  EXPECT_EQ(window_keys, 1);
}

TEST_F(WindowBox, ClosingTheWindowEndsTheWaitAtOnce) {
  // A closed window is no answer, not even no, so the box throws instead of returning a button. In
  // the second call the Return queued behind the close must not be taken as an answer either.
  EXPECT_THROW(answer({"확인"}, {quit()}), platform::WindowClosed);
  // Also when other input came first.
  EXPECT_THROW(answer({"예", "아니오"}, {key(SDLK_RIGHT), quit(), key(SDLK_RETURN)}), platform::WindowClosed);
}

// The buttons speak the language of the text: Hangul makes them Korean, kana Japanese.
TEST(BoxLabels, TheButtonsSpeakTheLanguageOfTheText) {
  // Each row gives a text and the labels it must lead to. English is the fallback when neither
  // Hangul nor kana can be read from the text.
  const struct {
    const char* text;
    const char* yes;
    const char* no;
  } cases[] = {{"모든 데이터를 지우시겠어요?", "예", "아니오"},
               {"ゲームを終了しますか？", "はい", "いいえ"},
               {"雪", "Yes", "No"},  // kanji alone say nothing of the language
               {"developer mod accepted", "Yes", "No"},
               {"\xEA\xB0", "Yes", "No"}};  // a cut-off Hangul byte sequence
  for (const auto& c : cases) {
    const platform::BoxLabels l = platform::labels_for(c.text);
    EXPECT_EQ(l.yes, c.yes) << c.text;
    EXPECT_EQ(l.no, c.no) << c.text;
  }
  // A box with a single button takes its label from the text in the same way.
  EXPECT_EQ(platform::labels_for("확인하세요").ok, "확인");
}
