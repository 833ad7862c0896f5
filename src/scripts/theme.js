// Keeps the site's theme cookie in step with the colour-scheme preference
// that the page sees, so the site follows the window's dark appearance.
(() => {
  const SITE_DOMAIN = "youtube.com";
  if (!window.location.hostname.includes(SITE_DOMAIN)) {
    return;
  }

  const DARK_PAIR = "f6=400";
  const LIGHT_PAIR = "f6=8";

  function setThemeCookie(dark) {
    const pair = dark ? DARK_PAIR : LIGHT_PAIR;
    const match = document.cookie.match(/PREF=([^;]*)/);
    const current = match && match[1] ? match[1] : "";
    const cleaned = current
      .replace(/f6=[^&]*/g, "")
      .replace(/&&/g, "&")
      .replace(/^&/, "")
      .replace(/&$/, "");
    const value = cleaned ? `${cleaned}&${pair}` : pair;
    document.cookie =
      `PREF=${value}; domain=.${SITE_DOMAIN}; path=/; max-age=31536000; SameSite=Lax`;
  }

  function themeInCookies() {
    const cookies = document.cookie;
    return { hasDark: cookies.includes(DARK_PAIR), hasLight: cookies.includes(LIGHT_PAIR) };
  }

  const query = window.matchMedia("(prefers-color-scheme: dark)");
  const prefersDark = query.matches;
  const { hasDark, hasLight } = themeInCookies();
  if (prefersDark !== hasDark || (!hasDark && !hasLight)) {
    setThemeCookie(prefersDark);
    if (hasDark || hasLight) {
      // A cookie write that the browser refused would bring the next
      // document straight back here: reload only once the cookies read as
      // the chosen theme.
      const now = themeInCookies();
      if (now.hasDark === prefersDark && (now.hasDark || now.hasLight)) {
        window.location.reload();
      }
    }
  }

  query.addEventListener("change", (event) => {
    setThemeCookie(event.matches);
    window.location.reload();
  });
})();
