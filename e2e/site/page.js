// Every page of the stand-in reports what it is on, and goes where the test
// sends it (the server's /next).
(() => {
  const address = location.href;
  report('page', { address, cookies: document.cookie.split('; ').filter(Boolean).sort() });
  fetch('/next')
    .then((answer) => answer.text())
    .then((next) => {
      if (next) location.href = next;
    });
})();
