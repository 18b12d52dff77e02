// The FAQ viewer: a topic list of one of three FAQ sets, and the page viewer that shows a topic's help message
// page by page (a line beginning with "#" ends a page; an empty line ends the topic). The viewer can also be
// opened directly on a message id.
#pragma once
#include <cstdint>

struct WAKU_WINDOW;

constexpr int32_t kFaqTopics = 45;
// Topic titles and the message id of each topic (0 for the topic this game does not use).
extern const char* const faq_topic_titles[kFaqTopics];
extern const int32_t faq_topic_mes[kFaqTopics];
// The topics each FAQ set lists, ended by -1.
const int32_t* faq_set_topics(int32_t set);

// List states.
constexpr int32_t kFaqList = 0, kFaqBuild = 1, kFaqWait = 2, kFaqClosePage = 3;

struct FAQ_VIEW {
    int32_t set;
    int32_t state;
    int32_t done;
    int32_t topic; // the chosen topic, -1 none
    int32_t by_id; // the message id the viewer was opened with, 0 from the list
    int32_t line;  // the next line of the topic's message
    int32_t lines; // lines on the current page
    int32_t last;  // the current page is the topic's last
    WAKU_WINDOW* list;
    WAKU_WINDOW* page;
    WAKU_WINDOW* spare;
};
extern FAQ_VIEW faq_view;

void faq_open(int32_t set);
void faq_update();
int32_t faq_is_done();
void faq_close();
void faq_topic_open(int32_t mes_id);
void faq_topic_update();
void faq_page_build();
void faq_page_close();
