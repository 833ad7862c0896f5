// The stand-in's page: it carries the elements that the program's page
// scripts and menu commands look for, and reports what happens to them:
//   page     the address and the cookies, once loaded
//   layout   where the fullscreen button's icon and the search box are (CSS pixels
//            of the viewport), the viewport's size and the scroll position
//   state    clicks the page's own listeners saw, the player's fullscreen
//            class, the search box, and the first video's playback state
//   time     the first video's current time, as it plays
//   formats  for ?formats=[{name, file, type}], how far each video played
//            (through MediaSource when it has a type)
//   call     for ?call=fullscreen, the page bridge's answer to a request
//            for fullscreen made by the page itself
// and goes where the test sends it (the server's /next).
(() => {
  const query = new URLSearchParams(location.search);
  const $ = (selector) => document.querySelector(selector);
  const player = $('.html5-video-player');
  const video = $('video');
  const search = $('input[name="search_query"]');

  report('page', {
    address: location.href,
    cookies: document.cookie.split('; ').filter(Boolean).sort(),
  });

  const rect = (element) => {
    const { x, y, width, height } = element.getBoundingClientRect();
    return { x, y, width, height };
  };
  const reportLayout = () =>
    report('layout', {
      width: innerWidth,
      height: innerHeight,
      scrollY,
      fullscreenIcon: rect($('.ytp-fullscreen-button span')),
      search: rect(search),
    });
  addEventListener('resize', reportLayout);
  addEventListener('scroll', reportLayout);
  reportLayout();

  const state = {
    fullscreenClicks: 0,
    fullscreenClass: false,
    classFlips: 0,
    size: 0,
    next: 0,
    search: { value: search.value, focused: false, selected: false },
    video: {},
  };
  const changed = () => report('state', state);
  const readVideo = () => {
    state.video = {
      paused: video.paused,
      muted: video.muted,
      volume: Math.round(video.volume * 100) / 100,
      rate: video.playbackRate,
    };
  };
  readVideo();

  // The page's own listeners: the page scripts take the fullscreen button's
  // clicks before they get here.
  $('.ytp-fullscreen-button').addEventListener('click', () => {
    state.fullscreenClicks += 1;
    changed();
  });
  $('.ytp-size-button').addEventListener('click', () => {
    state.size += 1;
    changed();
  });
  $('.ytp-next-button').addEventListener('click', () => {
    state.next += 1;
    changed();
  });
  new MutationObserver(() => {
    const now = player.classList.contains('ytp-fullscreen');
    if (now !== state.fullscreenClass) state.classFlips += 1;
    state.fullscreenClass = now;
    changed();
  }).observe(player, { attributes: true, attributeFilter: ['class'] });

  const readSearch = (fullscreen) => {
    state.search = {
      value: search.value,
      focused: document.activeElement === search,
      selected: search.selectionStart === 0 && search.selectionEnd === search.value.length,
      fullscreen,
    };
    changed();
  };
  // Looked at once the script that gave the focus has run to its end.
  search.addEventListener('focus', () => setTimeout(readSearch));
  search.addEventListener('blur', () => readSearch());
  // Typed text comes with the window's fullscreen state, asked twice: by
  // then a fullscreen toggle that the key had started would have reached
  // the window (the page bridge answers in order).
  search.addEventListener('input', () => {
    const current = window.__WEBSHELL__.window.getCurrentWindow();
    current
      .isFullscreen()
      .then(() => current.isFullscreen())
      .then(readSearch);
  });

  video.addEventListener('timeupdate', () => report('time', video.currentTime));
  for (const type of ['play', 'pause', 'volumechange', 'ratechange']) {
    video.addEventListener(type, () => {
      readVideo();
      changed();
    });
  }
  if (query.has('v')) {
    video.src = `/videos/${query.get('v')}`;
    restartWhenHung(video);
    video.play();
  }

  if (query.has('formats')) {
    const played = {};
    for (const { name, file, type } of JSON.parse(query.get('formats'))) {
      // Not muted (they have no sound): the engine stops a muted video that
      // it takes for one out of view.
      const element = document.createElement('video');
      played[name] = { time: 0, error: null };
      const note = () => {
        played[name] = {
          time: element.currentTime,
          error: element.error && `${element.error.code} ${element.error.message}`,
        };
        report('formats', played);
      };
      element.addEventListener('timeupdate', note);
      element.addEventListener('error', note);
      $('#formats').append(element);
      if (type) {
        feed(element, `/videos/${file}`, type, (error) => {
          played[name].error = String(error);
          report('formats', played);
        });
      } else {
        element.src = `/videos/${file}`;
        restartWhenHung(element);
      }
      element.play().catch(() => {});
    }
    report('formats', played);
  }

  if (query.get('call') === 'fullscreen') {
    window.__WEBSHELL__.window
      .getCurrentWindow()
      .setFullscreen(true)
      .then(
        () => report('call', { ok: true }),
        (error) => report('call', { ok: false, error: String(error) }),
      );
  }

  // Asked once loaded: a navigation during the load would replace this
  // page in the history instead of adding one.
  addEventListener('load', () =>
    fetch('/next')
      .then((answer) => answer.text())
      .then((next) => {
        if (next) location.href = next;
      }),
  );

  // The engine's player of plain files (not of MediaSource) can hang on a
  // busy machine: the video plays with the whole file buffered, yet its time
  // stands still until it stalls, and a seek does not wake it. Such a video
  // is loaded and played again at its rate, as a site's player restarts a
  // stalled one.
  function restartWhenHung(element) {
    let time = element.currentTime;
    let moved = performance.now();
    element.addEventListener('timeupdate', () => {
      if (element.currentTime === time) return;
      time = element.currentTime;
      moved = performance.now();
    });
    element.addEventListener('stalled', () => {
      const { buffered, duration } = element;
      const whole = buffered.length > 0 && buffered.end(buffered.length - 1) >= duration;
      const still = performance.now() - moved > 2000;
      if (element.paused || element.ended || !whole || !still) return;
      element.defaultPlaybackRate = element.playbackRate;
      element.load();
      element.play().catch(() => {});
    });
  }

  // Feeds the whole file to the video as one MediaSource buffer, the way
  // the site's player feeds it segments.
  function feed(element, url, type, failed) {
    if (!window.MediaSource || !MediaSource.isTypeSupported(type)) {
      failed(`MediaSource does not take ${type}`);
      return;
    }
    const source = new MediaSource();
    element.src = URL.createObjectURL(source);
    source.addEventListener('sourceopen', async () => {
      try {
        const buffer = source.addSourceBuffer(type);
        const data = await (await fetch(url)).arrayBuffer();
        buffer.addEventListener('updateend', () => source.endOfStream(), { once: true });
        buffer.appendBuffer(data);
      } catch (error) {
        failed(error);
      }
    });
  }
})();
