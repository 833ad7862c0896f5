// Writes the URL corpus of the parsing benchmarks: 10,000 addresses of the
// kinds a browser showing the video site meets (its pages, thumbnails, media
// and sign-in addresses, other sites' pages and resources), with a share of
// inputs that are not in canonical form (upper case, default ports, dot
// segments, spaces, non-ASCII paths and hosts, IP addresses, other schemes).
// The output is fixed by the seed, so running it again gives the same file:
//
//   node bench/url-corpus/generate.mjs > bench/url-corpus/urls.txt
let state = 20240611;
function next() {
  state = (Math.imul(state, 1103515245) + 12345) >>> 0;
  return state / 4294967296;
}
const int = (n) => Math.floor(next() * n);
const pick = (list) => list[int(list.length)];
const chars = (alphabet, n) => Array.from({ length: n }, () => pick(alphabet)).join('');

const ID = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_';
const HEX = '0123456789abcdef';
const LOWER = 'abcdefghijklmnopqrstuvwxyz';
const WORDS = [
  'music', 'live', 'news', 'how', 'to', 'cook', 'pasta', 'guitar', 'lesson', 'review', 'best',
  'phone', '2024', 'trailer', 'official', 'video', 'lofi', 'beats', 'study', 'travel', 'vlog',
  'tokyo', 'paris', 'cat', 'funny', 'moments', 'tutorial', 'python', 'rust', 'linux', 'game',
  'walkthrough', 'part', '1', 'chess', 'piano', 'cover', 'remix', 'podcast', 'episode',
];
const phrase = (n, join) => Array.from({ length: n }, () => pick(WORDS)).join(join);
const video = () => chars(ID, 11);

const youtube = [
  () => `https://www.youtube.com/watch?v=${video()}`,
  () => `https://www.youtube.com/watch?v=${video()}&t=${int(3600)}s`,
  () => `https://www.youtube.com/watch?v=${video()}&list=PL${chars(ID, 32)}&index=${1 + int(50)}`,
  () => `https://www.youtube.com/shorts/${video()}`,
  () => `https://www.youtube.com/@${chars(LOWER, 4 + int(10))}/videos`,
  () => `https://www.youtube.com/channel/UC${chars(ID, 22)}`,
  () => `https://www.youtube.com/results?search_query=${phrase(1 + int(4), '+')}`,
  () => `https://www.youtube.com/feed/${pick(['subscriptions', 'history', 'library', 'trending'])}`,
  () => `https://www.youtube.com/`,
  () => `https://m.youtube.com/watch?v=${video()}&feature=share`,
  () => `https://youtube.com/watch?v=${video()}`,
  () => `https://i.ytimg.com/vi/${video()}/${pick(['hqdefault', 'mqdefault', 'maxresdefault'])}.jpg`,
  () => `https://yt3.ggpht.com/${chars(ID, 40)}=s88-c-k-c0x00ffffff-no-rj`,
  () =>
    `https://rr${1 + int(5)}---sn-${chars(LOWER, 8)}.googlevideo.com/videoplayback?expire=${
      1700000000 + int(9999999)}&ei=${chars(ID, 20)}&ip=203.0.113.${int(256)}&id=o-${
      chars(ID, 44)}&itag=${pick([18, 22, 137, 248, 251])}&source=youtube&mime=video%2Fmp4&dur=${
      int(9999)}.${int(999)}`,
  () =>
    `https://accounts.google.com/ServiceLogin?service=youtube&continue=https%3A%2F%2Fwww.youtube.com%2Fwatch%3Fv%3D${
      video()}&hl=en`,
  () => `https://www.youtube.com/embed/${video()}?autoplay=1#t=${int(600)}`,
];

const hosts = [
  'en.wikipedia.org', 'github.com', 'www.google.com', 'news.ycombinator.com', 'www.reddit.com',
  'stackoverflow.com', 'developer.mozilla.org', 'www.bbc.co.uk', 'cdn.jsdelivr.net',
  'fonts.googleapis.com', 'www.amazon.com', 'docs.python.org', 'www.nytimes.com', 'example.com',
  'static.example.net', 'api.example.org', 'images.unsplash.com', 'twitter.com',
];
const web = [
  () => `https://en.wikipedia.org/wiki/${pick(['Tokyo', 'Rust_(programming_language)', 'Chess', 'Piano', 'Linux'])}`,
  () => `https://github.com/${chars(LOWER, 6)}/${chars(LOWER, 8)}/blob/main/src/${chars(LOWER, 5)}.cpp#L${1 + int(900)}`,
  () => `https://www.google.com/search?q=${phrase(1 + int(5), '+')}&hl=en&source=hp`,
  () => `https://news.ycombinator.com/item?id=${30000000 + int(9999999)}`,
  () => `https://www.reddit.com/r/${chars(LOWER, 7)}/comments/${chars(LOWER + HEX, 6)}/${phrase(3, '_')}/`,
  () => `https://stackoverflow.com/questions/${int(79999999)}/${phrase(5, '-')}`,
  () => `https://developer.mozilla.org/en-US/docs/Web/API/${pick(['URL', 'Fetch_API', 'Element/click_event'])}`,
  () => `https://${pick(hosts)}/${int(2025)}/${1 + int(12)}/${1 + int(28)}/${phrase(4, '-')}.html?utm_source=${pick(['twitter', 'newsletter', 'rss'])}&utm_medium=social`,
  () => `https://cdn.jsdelivr.net/npm/${chars(LOWER, 6)}@${int(9)}.${int(20)}.${int(30)}/dist/index.min.js`,
  () => `https://fonts.googleapis.com/css2?family=Roboto:wght@400;700&display=swap`,
  () => `https://static.example.net/assets/${chars(HEX, 16)}/app.${chars(HEX, 8)}.css`,
  () => `https://api.example.org/v2/items/${int(100000)}?fields=id,name,price&page=${int(40)}`,
  () => `https://images.unsplash.com/photo-${int(1999999999)}?ixlib=rb-4.0.3&w=${pick([400, 800, 1600])}&q=80`,
  () => `http://${pick(hosts)}/`,
  () => `https://${pick(hosts)}/${chars(LOWER, 5)}/${chars(LOWER, 7)}/`,
  () => `https://www.amazon.com/dp/B0${chars('ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789', 8)}?ref=${chars(LOWER, 6)}`,
];

const unusual = [
  () => `HTTPS://WWW.YouTube.COM/watch?v=${video()}`,
  () => `https://www.youtube.com:443/watch?v=${video()}`,
  () => `http://example.com:80/a/./b/../c/${chars(LOWER, 4)}`,
  () => `https://example.com/search?q=${phrase(2, ' ')}&x=<y>`,
  () => `https://example.com/path with spaces/${chars(LOWER, 4)}.html`,
  () => `https:\\\\example.com\\dir\\${chars(LOWER, 4)}`,
  () => `  https://example.com/${chars(LOWER, 5)}  `,
  () => `https://de.wikipedia.org/wiki/Z\u00fcrich`,
  () => `https://ja.wikipedia.org/wiki/\u6771\u4eac`,
  () => `https://m\u00fcnchen.example/stra\u00dfe`,
  () => `https://\u4f8b\u3048.jp/${chars(LOWER, 3)}`,
  () => `https://xn--mnchen-3ya.example/`,
  () => `http://192.168.${int(256)}.${int(256)}/admin`,
  () => `http://[2001:db8::${chars(HEX, 4)}]:8080/`,
  () => `http://localhost:${3000 + int(6000)}/api`,
  () => `https://user:pass@example.com/private`,
  () => `https://example.com/%7Euser/file%20name.txt`,
  () => `file:///home/user/${chars(LOWER, 6)}.txt`,
  () => `mailto:${chars(LOWER, 6)}@example.com`,
  () => `data:text/plain,${chars(LOWER, 12)}`,
  () => `wss://stream.example.com/socket?token=${chars(ID, 24)}`,
  () => `ftp://ftp.example.org/pub/${chars(LOWER, 6)}.tar.gz`,
  () => `javascript:void(0)`,
  () => `https://EXAMPLE.com/Mixed/Case/${chars(ID, 6)}#Section`,
];

const lines = [];
for (let i = 0; i < 10000; ++i) {
  const roll = next();
  const kind = roll < 0.5 ? youtube : roll < 0.9 ? web : unusual;
  lines.push(pick(kind)());
}
process.stdout.write(lines.join('\n') + '\n');
