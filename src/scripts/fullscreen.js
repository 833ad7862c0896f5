// Hands the video player's fullscreen button and its "F" key to the native
// window, so that the whole window goes fullscreen rather than the player.
(() => {
  const SITE_DOMAIN = "youtube.com";
  if (!window.location.hostname.includes(SITE_DOMAIN)) {
    return;
  }

  const PLAYER = ".html5-video-player";

  async function toggleFullscreen() {
    try {
      const current = window.__WEBSHELL__.window.getCurrentWindow();
      const isFullscreen = await current.isFullscreen();
      await current.setFullscreen(!isFullscreen);
      const player = document.querySelector(PLAYER);
      if (player) {
        player.classList.toggle("ytp-fullscreen", !isFullscreen);
      }
    } catch (error) {
      console.error("Fullscreen toggle failed:", error);
    }
  }

  document.addEventListener(
    "click",
    (event) => {
      const target = event.target;
      const button = target && target.closest ? target.closest(".ytp-fullscreen-button") : null;
      if (!button) {
        return;
      }
      event.preventDefault();
      event.stopPropagation();
      toggleFullscreen();
    },
    true,
  );

  document.addEventListener(
    "keydown",
    (event) => {
      if (String(event.key).toLowerCase() !== "f") {
        return;
      }
      const tag = event.target && event.target.tagName;
      if (tag === "INPUT" || tag === "TEXTAREA") {
        return;
      }
      if (!document.querySelector(PLAYER)) {
        return;
      }
      event.preventDefault();
      event.stopPropagation();
      toggleFullscreen();
    },
    true,
  );
})();
