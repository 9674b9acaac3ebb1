// Each shipped snippet, pasted alone into a page, does what it promises in
// Chromium, without page or console errors.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { launchBrowser, openContext, snippetFiles, startServer } from './harness.mjs';

let browser;
let server;

before(async () => {
    server = await startServer();
    browser = await launchBrowser();
});

after(async () => {
    await browser?.close();
    await server?.close();
});

// Opens a fresh context and page for body(page, context), then fails on any
// error that a page in it reported, other than the expected ones.
async function withPage({ context: contextOptions, init, clock, expectedErrors = [] } = {}, body) {
    const { context, errors } = await openContext(browser, contextOptions);
    try {
        if (init)
            await context.addInitScript(init.script, init.arg);
        if (clock)
            await context.clock.install();
        await body(await context.newPage(), context);
        assert.deepEqual(errors.filter((error) => !expectedErrors.some((expected) => expected.test(error))), []);
    } finally {
        await context.close();
    }
}

const covered = new Set();

function effect(file, cases) {
    covered.add(file);
    describe(file, cases);
}

async function popupFrom(page, action) {
    const [popup] = await Promise.all([page.waitForEvent('popup'), action()]);
    await popup.waitForLoadState();
    return popup;
}

const text = (page, selector) => page.locator(selector).textContent();
// The text of the focused element; empty when the focus fell to <body>.
const focusedText = (page) => page.evaluate(() =>
    (document.activeElement === document.body ? '' : document.activeElement.textContent.trim()));
const statusText = (page) => page.getByRole('status').textContent();
const waitForStatus = (page) => page.locator('[role=status]:not(:empty)').waitFor();

// Makes window.open report a blocked pop-up, as a pop-up blocker does.
const blockPopups = { script: () => { window.open = () => null; } };

// Serves a snippet as a user adapted it: edit(html) gives the page.
async function editSnippet(context, file, edit) {
    await context.route(server.url(file), async (route) => {
        const response = await route.fetch();
        await route.fulfill({ response, body: edit(await response.text()) });
    });
}

// A page much taller than the window, so that Space would scroll it.
const addTallContent = (page) => page.evaluate(() =>
    document.body.insertAdjacentHTML('beforeend', '<div style="height: 5000px"></div>'));

effect('classic/favo.nls', () => {
    const cases = [
        { platform: 'Linux x86_64', key: 'Ctrl+D', not: '\u2318' },
        { platform: 'Win32', key: 'Ctrl+D', not: '\u2318' },
        { platform: 'MacIntel', key: '\u2318+D', not: 'Ctrl' },
    ];
    for (const { platform, key, not } of cases) {
        test(`a click tells a ${platform} visitor to press ${key}`, () => withPage({
            init: {
                script: (value) => Object.defineProperty(Navigator.prototype, 'platform', { get: () => value }),
                arg: platform,
            },
        }, async (page) => {
            const url = server.url('classic/favo.nls');
            await page.goto(url);
            assert.equal(await statusText(page), '');
            await page.getByRole('button').click();
            const hint = await statusText(page);
            assert.ok(hint.includes(key), hint);
            assert.ok(!hint.includes(not), hint);
            assert.equal(page.url(), url, 'the button must not navigate');
        }));
    }
});

effect('classic/index.nls', () => {
    const field = (page) => page.getByRole('textbox', { name: '本站网址' });

    test('a click shows how to set the home page and this page\'s address; copy puts it on the clipboard', () => withPage({
        context: { permissions: ['clipboard-read', 'clipboard-write'] },
    }, async (page) => {
        const url = server.url('classic/index.nls');
        await page.goto(url);
        assert.equal(await statusText(page), '');
        assert.ok(!await field(page).isVisible());
        await page.getByRole('button', { name: '设为首页' }).click();
        const hint = await statusText(page);
        assert.notEqual(hint, '');
        assert.equal(await field(page).inputValue(), url);
        assert.equal(page.url(), url, 'the button must not navigate');

        await page.getByRole('button', { name: '复制网址' }).click();
        await page.waitForFunction((start) => document.querySelector('[role=status]').textContent !== start, hint);
        assert.equal(await page.evaluate(() => navigator.clipboard.readText()), url);
    }));

    test('without the clipboard, copy selects the address and says how to copy it', () => withPage({
        init: { script: () => { delete Navigator.prototype.clipboard; } },
    }, async (page) => {
        const url = server.url('classic/index.nls');
        await page.goto(url);
        await page.getByRole('button', { name: '设为首页' }).click();
        await page.getByRole('button', { name: '复制网址' }).click();
        assert.match(await statusText(page), /Ctrl\+C/);
        assert.deepEqual(await field(page).evaluate((input) => [input.selectionStart, input.selectionEnd]), [0, url.length]);
    }));
});

describe('a keyboard visitor presses Space', () => {
    for (const file of ['classic/favo.nls', 'classic/index.nls']) {
        test(`on ${file}'s control: the hint shows and the page stays put`, () => withPage({}, async (page) => {
            await page.goto(server.url(file));
            await addTallContent(page);
            await page.keyboard.press('Tab');
            await page.keyboard.press('Space');
            await waitForStatus(page);
            assert.equal(await page.evaluate(() => scrollY), 0);
        }));
    }
});

effect('classic/linkunderline.nls', () => {
    test('links lose the underline at rest and show it on hover and keyboard focus', () => withPage({}, async (page) => {
        await page.goto(server.url('classic/linkunderline.nls'));
        await page.evaluate(() => document.body.insertAdjacentHTML('beforeend',
            '<p><a id="away" href="/plain/away">away</a> <a id="here" href="#here">here</a></p>'));
        const line = (selector) => page.$eval(selector, (link) => getComputedStyle(link).textDecorationLine);

        assert.equal(await line('#away'), 'none');
        assert.equal(await line('#here'), 'none');
        await page.hover('#here');
        assert.equal(await line('#here'), 'underline');
        assert.equal(await line('#away'), 'none');
        await page.mouse.move(0, 0);
        await page.keyboard.press('Tab');
        assert.equal(await line('#away'), 'underline');
        assert.equal(await line('#here'), 'none');

        // Without the snippet's rules the same links are underlined.
        await page.evaluate(() => document.querySelectorAll('style').forEach((style) => style.remove()));
        assert.equal(await line('#here'), 'underline');
    }));
});

effect('classic/autofresh.nls', () => {
    const file = 'classic/autofresh.nls';
    const pathname = `/snippet/${file}`;

    test('reloads the page when the countdown it shows runs out', () => withPage({ clock: true }, async (page) => {
        await page.goto(server.url(file));
        const loads = server.requestCount(pathname);
        const seconds = Number(await text(page, '#refresh-left'));
        assert.ok(seconds > 0, `countdown ${seconds}`);

        await page.clock.runFor((seconds - 1) * 1000);
        assert.equal(await text(page, '#refresh-left'), '1');
        assert.equal(server.requestCount(pathname), loads);

        const reloaded = page.waitForEvent('load');
        await page.clock.runFor(1000);
        await reloaded;
        assert.equal(server.requestCount(pathname), loads + 1);
        assert.equal(await text(page, '#refresh-left'), String(seconds), 'the countdown starts again');
    }));

    test('reloads on time when the timers ran late, as in a hidden tab', () => withPage({ clock: true }, async (page) => {
        await page.goto(server.url(file));
        const loads = server.requestCount(pathname);
        const seconds = Number(await text(page, '#refresh-left'));
        const reloaded = page.waitForEvent('load');
        // Each due timer runs once, however much time went by.
        await page.clock.fastForward(seconds * 1000);
        await reloaded;
        assert.equal(server.requestCount(pathname), loads + 1);
    }));

    test('the stop button cancels the reload and leaves the focus on what it says', () => withPage({ clock: true }, async (page) => {
        await page.goto(server.url(file));
        const loads = server.requestCount(pathname);
        const seconds = Number(await text(page, '#refresh-left'));
        await page.getByRole('button').click();
        await page.clock.runFor(seconds * 2 * 1000);
        assert.equal(server.requestCount(pathname), loads);
        assert.equal(await page.locator('#refresh-left').count(), 0, 'the countdown is gone');
        assert.match(await focusedText(page), /停止/);
    }));
});

effect('classic/fresh.nls', () => {
    test('the button reloads the page', () => withPage({}, async (page) => {
        const pathname = '/snippet/classic/fresh.nls';
        await page.goto(server.url('classic/fresh.nls'));
        const loads = server.requestCount(pathname);
        await page.evaluate(() => { window.beforeReload = true; });
        await Promise.all([page.waitForEvent('load'), page.getByRole('button').click()]);
        assert.equal(await page.evaluate(() => window.beforeReload), undefined);
        assert.equal(server.requestCount(pathname), loads + 1);
    }));
});

effect('classic/up.nls', () => {
    test('the button goes back to the previous page', () => withPage({}, async (page) => {
        const previous = `${server.origin}/plain/previous`;
        await page.goto(previous);
        await page.goto(server.url('classic/up.nls'));
        await Promise.all([page.waitForURL(previous), page.getByRole('button').click()]);
    }));

    test('without a previous page the button says so and stays; clicks add no listeners', () => withPage({
        init: {
            script: () => {
                window.listenersAdded = 0;
                const add = EventTarget.prototype.addEventListener;
                EventTarget.prototype.addEventListener = function (...args) {
                    ++window.listenersAdded;
                    return add.apply(this, args);
                };
            },
        },
    }, async (page) => {
        await page.goto(`${server.origin}/plain/opener`);
        // A window opened by script starts with no history of its own.
        const url = server.url('classic/up.nls');
        const popup = await popupFrom(page, () => page.evaluate((address) => { window.open(address); }, url));
        const listeners = await popup.evaluate(() => window.listenersAdded);
        for (let click = 0; click < 3; ++click)
            await popup.getByRole('button').click();
        await waitForStatus(popup);
        assert.equal(popup.url(), url);
        assert.equal(await popup.evaluate(() => window.listenersAdded), listeners);
    }));

    // Browsers without the Navigation API take the other path.
    const apis = {
        'with the Navigation API': undefined,
        'without the Navigation API': { script: () => { delete window.navigation; } },
    };
    for (const [name, init] of Object.entries(apis)) {
        test(`${name}, after an in-page #anchor link goes back to the top and says nothing`, () => withPage({ init, clock: true }, async (page) => {
            const url = server.url('classic/up.nls');
            await page.goto(url);
            await page.evaluate(() => document.body.insertAdjacentHTML('beforeend',
                '<a id="to-part" href="#part">part</a><p id="part">part</p>'));
            await page.click('#to-part');
            await page.waitForURL(`${url}#part`);
            await page.getByRole('button').click();
            await page.waitForURL(url);
            await page.clock.runFor(3000);
            assert.equal(await statusText(page), '');
        }));
    }

    // The page cannot be inspected while it waits to go back, so it reports
    // on the console every hint it shows; the wait is real time.
    const reportHints = {
        script: () => new MutationObserver(() => {
            const hint = document.querySelector('[role=status]')?.textContent;
            if (hint)
                console.log(`hint: ${hint}`);
        }).observe(document, { subtree: true, childList: true, characterData: true }),
    };
    test('with a previous page slower than a second, says nothing before going back', () => withPage({ init: reportHints }, async (page, context) => {
        const previous = `${server.origin}/plain/slow`;
        let loads = 0;
        await context.route(previous, async (route) => {
            if (++loads > 1)
                await new Promise((resolve) => setTimeout(resolve, 2000));
            await route.continue();
        });
        const hints = [];
        page.on('console', (message) => {
            if (message.text().startsWith('hint: '))
                hints.push(message.text());
        });
        await page.goto(previous);
        await page.goto(server.url('classic/up.nls'));
        await Promise.all([page.waitForURL(previous), page.getByRole('button').click({ noWaitAfter: true })]);
        assert.equal(loads, 2);
        assert.deepEqual(hints, []);
    }));
});

effect('classic/subwindow.nls', () => {
    test('a click, and nothing before it, opens a small window', () => withPage({ context: { viewport: null } }, async (page, context) => {
        await page.goto(server.url('classic/subwindow.nls'));
        assert.equal(context.pages().length, 1, 'no pop-up on load');
        const popup = await popupFrom(page, () => page.getByRole('button').click());
        assert.match(popup.url(), /^https?:\/\//);
        const [width, height, screenWidth, screenHeight] = await popup.evaluate(
            () => [innerWidth, innerHeight, screen.availWidth, screen.availHeight]);
        assert.ok(width * height < screenWidth * screenHeight / 2, `${width}x${height} of ${screenWidth}x${screenHeight}`);
    }));
});

// The pop-up snippets open a page of another site without a way back to the
// opener; one of this site they open as before and know when it was blocked.
describe('a pop-up', () => {
    const sameSite = (html) => html.replace("'https://www.example.com/'", "'/plain/notice'");
    for (const file of ['classic/subwindow.nls', 'button/fullwindow.nls']) {
        test(`${file} gives a page of another site no opener and asks to allow pop-ups in case`, () => withPage({ context: { viewport: null } }, async (page) => {
            await page.goto(server.url(file));
            const popup = await popupFrom(page, () => page.getByRole('button').click());
            assert.equal(await popup.evaluate(() => window.opener), null);
            assert.match(await statusText(page), /允许本站弹出窗口/);
        }));

        test(`${file} keeps the opener for a page of this site and asks nothing`, () => withPage({ context: { viewport: null } }, async (page, context) => {
            await editSnippet(context, file, sameSite);
            await page.goto(server.url(file));
            const popup = await popupFrom(page, () => page.getByRole('button').click());
            assert.equal(popup.url(), `${server.origin}/plain/notice`);
            assert.ok(await popup.evaluate(() => window.opener !== null));
            assert.doesNotMatch(await statusText(page), /允许本站弹出窗口/);
        }));

        test(`${file} tells the visitor when a pop-up of this site is blocked`, () => withPage({ init: blockPopups }, async (page, context) => {
            await editSnippet(context, file, sameSite);
            await page.goto(server.url(file));
            await page.getByRole('button').click();
            await waitForStatus(page);
            assert.doesNotMatch(await statusText(page), /F11/);
            assert.match(await statusText(page), /拦截/);
            assert.equal(context.pages().length, 1);
        }));
    }
});

effect('button/fullwindow.nls', () => {
    test('a click opens a window the size of the screen and says how to go full screen', () => withPage({ context: { viewport: null } }, async (page, context) => {
        await page.goto(server.url('button/fullwindow.nls'));
        assert.equal(context.pages().length, 1, 'no pop-up on load');
        const popup = await popupFrom(page, () => page.getByRole('button').click());
        const [width, height, screenWidth, screenHeight] = await popup.evaluate(
            () => [outerWidth, outerHeight, screen.availWidth, screen.availHeight]);
        assert.deepEqual([width, height], [screenWidth, screenHeight]);
        // The keys for full screen on a PC and on a Mac.
        assert.match(await statusText(page), /F11.*Control\+Command\+F/);
    }));
});

effect('classic/autoclose.nls', () => {
    const file = 'classic/autoclose.nls';

    // A page may close a window that a script or a link with a target opened.
    const openers = {
        'a script': (page, url) => page.evaluate((address) => { window.open(address); }, url),
        'a link with target=_blank': async (page, url) => {
            await page.evaluate((address) => document.body.insertAdjacentHTML('beforeend',
                `<a id="open" href="${address}" target="_blank">open</a>`), url);
            await page.click('#open');
        },
    };
    const openedBy = async (page, opener) => {
        await page.goto(`${server.origin}/plain/opener`);
        return popupFrom(page, () => openers[opener](page, server.url(file)));
    };

    for (const opener of Object.keys(openers)) {
        test(`closes a window that ${opener} opened when its countdown runs out`, () => withPage({ clock: true }, async (page) => {
            const popup = await openedBy(page, opener);
            const seconds = Number(await text(popup, '#close-left'));
            assert.ok(seconds > 0, `countdown ${seconds}`);
            await popup.clock.runFor((seconds - 1) * 1000);
            assert.equal(await text(popup, '#close-left'), '1');
            assert.ok(!popup.isClosed());

            const closed = popup.waitForEvent('close');
            await popup.clock.runFor(1000);
            await closed;
            assert.ok(!page.isClosed(), 'the opener stays');
        }));
    }

    test('in a tab a link opened, the stop button keeps the tab and the focus on what it says', () => withPage({ clock: true }, async (page) => {
        const popup = await openedBy(page, 'a link with target=_blank');
        const seconds = Number(await text(popup, '#close-left'));
        await popup.getByRole('button').click();
        await popup.clock.runFor(seconds * 2 * 1000);
        assert.ok(!popup.isClosed());
        assert.equal(await popup.locator('#close-left').count(), 0, 'the countdown is gone');
        assert.match(await focusedText(popup), /取消/);
    }));

    test('in a window the visitor opened, says it cannot close and stays', () => withPage({ clock: true }, async (page) => {
        await page.goto(`${server.origin}/plain/previous`);
        await page.goto(server.url(file));
        const seconds = Number(await text(page, '#close-left'));
        await page.clock.runFor(seconds * 1000);
        assert.equal(await page.locator('#close-left').count(), 0, 'the countdown is replaced');
        assert.notEqual((await text(page, '#close-box')).trim(), '');
        assert.ok(!page.isClosed());
    }));
});

effect('classic/protect.nls', () => {
    const content = '<p><span id="text">Some words to select</span></p><input id="field" value="editable words">';

    test('blocks the context menu on the page, not in a text field', () => withPage({}, async (page) => {
        await page.goto(server.url('classic/protect.nls'));
        await page.evaluate((html) => {
            document.body.insertAdjacentHTML('beforeend', html);
            window.menus = [];
            window.addEventListener('contextmenu', (event) => window.menus.push([event.target.id, event.defaultPrevented]));
        }, content);
        await page.click('#text', { button: 'right' });
        await page.click('#field', { button: 'right' });
        assert.deepEqual(await page.evaluate(() => window.menus), [['text', true], ['field', false]]);
    }));

    const gestures = {
        'double click': (page) => page.dblclick('#text'),
        'triple click': (page) => page.click('#text', { clickCount: 3 }),
        'mouse drag': async (page) => {
            const box = await page.locator('#text').boundingBox();
            await page.mouse.move(box.x + 1, box.y + box.height / 2);
            await page.mouse.down();
            await page.mouse.move(box.x + box.width - 1, box.y + box.height / 2, { steps: 5 });
            await page.mouse.up();
        },
        'Ctrl+A': async (page) => {
            await page.mouse.click(1, 1);
            await page.keyboard.press('Control+A');
        },
    };
    for (const [name, gesture] of Object.entries(gestures)) {
        test(`a ${name} selects no text`, () => withPage({}, async (page) => {
            await page.goto(server.url('classic/protect.nls'));
            await page.evaluate((html) => document.body.insertAdjacentHTML('beforeend', html), content);
            const selected = () => page.evaluate(() => getSelection().toString());
            await gesture(page);
            assert.equal(await selected(), '');

            // Without the snippet's rules the same gesture selects.
            await page.evaluate(() => {
                document.querySelectorAll('style').forEach((style) => style.remove());
                getSelection().removeAllRanges();
            });
            await gesture(page);
            assert.notEqual(await selected(), '');
        }));
    }

    test('text in a text field can still be selected', () => withPage({}, async (page) => {
        await page.goto(server.url('classic/protect.nls'));
        await page.evaluate((html) => document.body.insertAdjacentHTML('beforeend', html), content);
        await page.dblclick('#field');
        assert.ok(await page.$eval('#field', (field) => field.selectionEnd > field.selectionStart));
    }));

    test('an editable area keeps its selection and its context menu', () => withPage({}, async (page) => {
        await page.goto(server.url('classic/protect.nls'));
        await page.evaluate(() => {
            document.body.insertAdjacentHTML('beforeend', '<div id="editor" contenteditable>editable <b id="inner">words</b></div>');
            window.menus = [];
            window.addEventListener('contextmenu', (event) => window.menus.push(event.defaultPrevented));
        });
        await page.dblclick('#inner');
        assert.equal(await page.evaluate(() => getSelection().toString().trim()), 'words');
        await page.click('#inner', { button: 'right' });
        assert.deepEqual(await page.evaluate(() => window.menus), [false]);
    }));
});

effect('classic/welcome.nls', () => {
    const file = 'classic/welcome.nls';
    // The welcome text as a user may write it, with markup inside.
    const withMarkup = (html) => html.replace('欢迎光临本站', '<a href="#top">欢迎</a>光临本站');

    test('types the text out; assistive technology hears it whole from the start; markup survives', async () => {
        // With less motion the text shows whole at once: what everyone gets then.
        let whole;
        let heard;
        await withPage({ context: { reducedMotion: 'reduce' }, clock: true }, async (page, context) => {
            await editSnippet(context, file, withMarkup);
            await page.goto(server.url(file));
            whole = await page.locator('#typing-welcome').textContent();
            heard = await page.locator('#typing-welcome').ariaSnapshot();
        });
        assert.match(whole, /^欢迎光临本站/);

        await withPage({ clock: true }, async (page, context) => {
            await editSnippet(context, file, withMarkup);
            await page.goto(server.url(file));
            const welcome = page.locator('#typing-welcome');
            // What the eye sees is the typing copy while there is one.
            const seen = () => welcome.evaluate((box) =>
                (box.querySelector('[aria-hidden=true]') ?? box).textContent);
            const states = [await seen()];
            // Stops once the text has not changed for five seconds.
            for (let still = 0, step = 0; still < 50 && step < 1000; ++step) {
                assert.equal(await welcome.ariaSnapshot(), heard);
                await page.clock.runFor(100);
                const now = await seen();
                if (now === states.at(-1)) {
                    ++still;
                } else {
                    still = 0;
                    states.push(now);
                }
            }
            assert.ok(states.length >= 3, `${states.length} states`);
            for (let i = 1; i < states.length; ++i)
                assert.ok(states[i].startsWith(states[i - 1]) && states[i].length > states[i - 1].length, states.join(' | '));
            assert.ok(await welcome.isVisible());
            assert.equal(await welcome.textContent(), whole, 'the text alone is left');
            assert.equal(await welcome.getByRole('link').textContent(), '欢迎');
        });
    });

    test('the cursor stops blinking within five seconds', () => withPage({}, async (page) => {
        await page.goto(server.url(file));
        const states = await page.evaluate(() => document.getAnimations().map((animation) => {
            animation.currentTime = 5000;
            return animation.playState;
        }));
        assert.ok(states.length > 0, 'the cursor blinks');
        assert.deepEqual(new Set(states), new Set(['finished']));
    }));
});

effect('button/fullscr.nls', () => {
    const isFullScreen = (page) => page.evaluate(() => document.fullscreenElement === document.documentElement);
    const leaving = {
        'the button again': (page) => page.getByRole('button').click(),
        'the browser (as Esc does)': (page) => page.evaluate(() => document.exitFullscreen()),
    };
    for (const [name, leave] of Object.entries(leaving)) {
        test(`a click enters full screen; leaving by ${name} restores the button`, () => withPage({}, async (page) => {
            await page.goto(server.url('button/fullscr.nls'));
            const button = page.getByRole('button');
            const label = await button.textContent();
            await button.click();
            await page.waitForFunction(() => document.fullscreenElement !== null);
            assert.ok(await isFullScreen(page));
            await page.waitForFunction((start) => document.querySelector('button').textContent !== start, label);

            await leave(page);
            await page.waitForFunction(() => document.fullscreenElement === null);
            await page.waitForFunction((start) => document.querySelector('button').textContent === start, label);
            assert.equal(await statusText(page), '');
        }));
    }

    const refusals = {
        'the page forbids full screen': {
            query: '?policy=fullscreen%3D()',
            // Chromium reports the blocked request itself.
            expectedErrors: [/Permissions policy violation: fullscreen/],
        },
        'the browser cannot put pages in full screen (as on iPhone)': {
            init: { script: () => { delete Element.prototype.requestFullscreen; } },
        },
        'the browser rejects the request': {
            init: {
                script: () => {
                    Element.prototype.requestFullscreen = () => Promise.reject(new TypeError('refused'));
                },
            },
        },
    };
    for (const [name, { query = '', init, expectedErrors }] of Object.entries(refusals)) {
        test(`says so when ${name}`, () => withPage({ init, expectedErrors }, async (page) => {
            await page.goto(server.url('button/fullscr.nls', query));
            await page.getByRole('button').click();
            await waitForStatus(page);
            assert.equal(await page.evaluate(() => document.fullscreenElement), null);
        }));
    }
});

effect('button/texiao.nls', () => {
    const looks = (page) => page.locator('button').evaluateAll((buttons) => buttons.map((button) => {
        const style = getComputedStyle(button);
        return [style.backgroundColor, style.color, style.transform, style.boxShadow].join(' / ');
    }));
    const settled = (page) => page.waitForFunction(() => document.getAnimations().length === 0);
    const pointers = {
        hover: (page, index) => page.locator('button').nth(index).hover(),
        // Tab walks from one button to the next.
        'keyboard focus': (page) => page.keyboard.press('Tab'),
    };
    for (const [name, point] of Object.entries(pointers)) {
        test(`each button in turn changes on ${name}; all return to rest after`, () => withPage({}, async (page) => {
            await page.goto(server.url('button/texiao.nls'));
            const rest = await looks(page);
            assert.ok(rest.length > 0);
            for (let index = 0; index < rest.length; ++index) {
                await point(page, index);
                await settled(page);
                const now = await looks(page);
                assert.notEqual(now[index], rest[index], `button ${index} changes`);
                assert.deepEqual(now.filter((_, other) => other !== index), rest.filter((_, other) => other !== index));
            }
            await page.mouse.move(0, 0);
            await page.evaluate(() => document.activeElement.blur());
            await settled(page);
            assert.deepEqual(await looks(page), rest);
        }));
    }
});

describe('button/texiao.nls, more', () => {
    // Contrast of text on its background, both opaque CSS colours (a
    // transparent background shows the white page).
    const contrast = (locator) => locator.evaluate((element) => {
        const style = getComputedStyle(element);
        const channels = (colour) => colour.match(/[\d.]+/g).map(Number);
        const luminance = (colour) => {
            const [r, g, b, alpha = 1] = channels(colour);
            if (alpha === 0)
                return 1;
            const linear = (value) => {
                const c = value / 255;
                return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
            };
            return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
        };
        const [light, dark] = [luminance(style.color), luminance(style.backgroundColor)].sort((a, b) => b - a);
        return (light + 0.05) / (dark + 0.05);
    });
    const settled = (page) => page.waitForFunction(() => document.getAnimations().length === 0);

    test('every button\'s text has a contrast of at least 4.5:1, at rest and when it changes', () => withPage({}, async (page) => {
        await page.goto(server.url('button/texiao.nls'));
        const buttons = page.locator('button');
        const count = await buttons.count();
        assert.ok(count > 0);
        for (let index = 0; index < count; ++index) {
            const button = buttons.nth(index);
            await page.mouse.move(0, 0);
            await settled(page);
            const rest = await contrast(button);
            await button.hover();
            await settled(page);
            const changed = await contrast(button);
            assert.ok(rest >= 4.5 && changed >= 4.5, `button ${index}: ${rest.toFixed(2)} at rest, ${changed.toFixed(2)} changed`);
        }
    }));

    test('a link with the lift effect lifts and has no underline', () => withPage({}, async (page) => {
        await page.goto(server.url('button/texiao.nls'));
        await page.evaluate(() => document.body.insertAdjacentHTML('beforeend',
            '<p><a class="fx-button fx-lift" href="#news">news</a></p>'));
        const link = page.getByRole('link');
        const rest = await link.boundingBox();
        assert.equal(await link.evaluate((element) => getComputedStyle(element).textDecorationLine), 'none');
        await link.hover();
        await settled(page);
        const lifted = await link.boundingBox();
        assert.ok(lifted.y <= rest.y - 3, `from ${rest.y} to ${lifted.y}`);
    }));
});

effect('button/shake.nls', () => {
    // Records on every frame the transform of the shaking area and of <body>,
    // and where a header fixed to the top of the window is.
    const recordTransforms = (page) => page.evaluate(() => {
        window.transforms = [];
        window.headerTops = [];
        const area = document.getElementById('shake-area');
        const record = () => {
            window.transforms.push(getComputedStyle(area).transform);
            window.transforms.push(getComputedStyle(document.body).transform);
            const header = document.getElementById('fixed-header');
            if (header)
                window.headerTops.push(header.getBoundingClientRect().top);
            requestAnimationFrame(record);
        };
        record();
    });
    const shaken = (page) => page.waitForFunction(() => document.getAnimations().length === 0
        && window.transforms.some((transform) => transform !== 'none'));

    test('a click shakes the page content and puts it back at rest', () => withPage({}, async (page) => {
        await page.goto(server.url('button/shake.nls'));
        await recordTransforms(page);
        const before = await page.getByRole('button').boundingBox();
        await page.getByRole('button').click();
        await shaken(page);
        const offsets = await page.evaluate(() => window.transforms
            .filter((transform) => transform !== 'none')
            .map((transform) => new DOMMatrixReadOnly(transform))
            .map((matrix) => Math.hypot(matrix.e, matrix.f)));
        assert.ok(Math.max(...offsets) >= 1, `offsets ${offsets}`);
        assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('shake-area')).transform), 'none');
        assert.deepEqual(await page.getByRole('button').boundingBox(), before);
    }));

    test('a header fixed to the window stays in place while the scrolled page shakes', () => withPage({}, async (page) => {
        await page.goto(server.url('button/shake.nls'));
        // As the explanation says: fixed elements outside the shaking area.
        await page.evaluate(() => {
            document.body.insertAdjacentHTML('afterbegin',
                '<header id="fixed-header" style="position: fixed; top: 0; left: 0; right: 0; background: #eee">header</header>');
            document.getElementById('shake-area').insertAdjacentHTML('afterbegin', '<div style="height: 5000px"></div>');
            document.getElementById('shake-button').scrollIntoView({ block: 'center' });
        });
        assert.ok(await page.evaluate(() => scrollY) > 1000);
        await recordTransforms(page);
        await page.getByRole('button').click();
        await shaken(page);
        assert.deepEqual(new Set(await page.evaluate(() => window.headerTops)), new Set([0]));
    }));

    test('with less motion a click leaves the page still', () => withPage({ context: { reducedMotion: 'reduce' } }, async (page) => {
        await page.goto(server.url('button/shake.nls'));
        await recordTransforms(page);
        await page.getByRole('button').click();
        assert.equal(await page.evaluate(() => document.getAnimations().length), 0);
        // Sixty more frames after the click, none of them moved.
        await page.waitForFunction((start) => window.transforms.length > start + 60,
            await page.evaluate(() => window.transforms.length));
        assert.deepEqual(new Set(await page.evaluate(() => window.transforms)), new Set(['none']));
    }));
});

describe('all snippets on one page', () => {
    test('load without errors, with no id twice and no global name of their own', () => withPage({ clock: true }, async (page) => {
        const globals = () => page.evaluate(() => Object.keys(window));
        await page.goto(`${server.origin}/plain/blank`);
        const before = new Set(await globals());
        await page.goto(`${server.origin}/all`);
        assert.deepEqual((await globals()).filter((name) => !before.has(name)), []);
        const ids = await page.evaluate(() => [...document.querySelectorAll('[id]')].map((element) => element.id));
        assert.ok(ids.length >= snippetFiles().length, ids.join(' '));
        assert.deepEqual(ids.filter((id, index) => ids.indexOf(id) !== index), []);
    }));

    test('the home page address can be selected although the page blocks selection', () => withPage({ clock: true }, async (page) => {
        const url = `${server.origin}/all`;
        await page.goto(url);
        await page.getByRole('button', { name: '设为首页' }).click();
        const field = page.getByRole('textbox', { name: '本站网址' });
        await field.click({ clickCount: 3 });
        assert.deepEqual(await field.evaluate((input) => input.value.slice(input.selectionStart, input.selectionEnd)), url);
    }));
});

test('every shipped snippet has its behaviour checked here', () => {
    assert.deepEqual(snippetFiles(), [...covered].sort());
});
